#pragma once

#include "editor/commands/command.h"

namespace zorel::editor::commands {

// Puts a link to the address on the selected text, replacing any link there, or makes it
// pending for the text typed next. Applies only when the address passes the link address
// check.
Command setLink(const QString& address);

// The link dialog's confirmation: with a cursor and a display text, the text is inserted as
// a link (an "a" element read as note text); with a cursor inside a link and no text, that
// link takes the address; otherwise the selection gets the link and the text is ignored.
Command confirmLink(const QString& address, const QString& displayText);

} // namespace zorel::editor::commands
