#pragma once

// Commands that insert: a rule, note text, an image.

#include "editor/commands/command.h"

#include <QByteArray>

namespace zorel::editor::commands {

// Puts a rule in place of the selection, where a rule can stand. Afterwards the cursor goes
// to the start of a text block that follows, or a following block is selected, or a new
// empty paragraph after the rule takes the cursor.
Command insertRule();

// Reads the text as note text in inline mode and puts the result in place of the selection,
// the cursor after it. Plain text without marks takes the marks in force at the cursor.
Command insertContent(const QString& noteText);

// Puts an image block with the address in place of the selection: it splits a paragraph and
// replaces an empty one.
Command insertImage(const QString& src);

// The data address of an image file: the media type follows the file's extension.
QString imageDataAddress(const QString& fileName, const QByteArray& bytes);

} // namespace zorel::editor::commands
