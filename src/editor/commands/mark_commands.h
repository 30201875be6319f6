#pragma once

// Commands on marks: the toolbar's mark buttons and their keys, text styles, and leaving a
// link or inline code at the end of a block.

#include "editor/commands/command.h"

#include <QJsonValue>

namespace zorel::editor::commands {

// Removes the mark from the selected text when it covers all of it, otherwise adds it to
// all of it; with a cursor it switches the mark for the text typed next. Adding inline code
// drops the other marks; nothing can be added to inline code.
Command toggleMark(MarkType type);

// Sets a text-style attribute ("color", "fontSize") on the selected text, keeping each
// run's other attribute; with a cursor the style applies to the text typed next.
Command setTextStyle(const QString& key, const QJsonValue& value);

// Takes the colour off the selected text and drops text styles left carrying nothing.
Command removeTextColor();

// At the end of a text block, with the cursor in text that carries the mark: types a space
// without that mark, so that what is typed next stands outside it.
Command leaveMarkAtBlockEnd(MarkType type);

} // namespace zorel::editor::commands
