#pragma once

// Where user-perceived characters and words begin and end inside a text block, so that
// deleting and moving never split a character made of several code points.

#include <QString>

namespace zorel::editor::commands {

// Offsets into a text block's text (a hard break counts as one line feed, as it counts one
// position). Each returns an offset different from `offset` unless it is at the text's edge.
int previousCharacter(const QString& text, int offset);
int nextCharacter(const QString& text, int offset);
// The start of the word before the offset (skipping spaces and punctuation first), and the
// end of the word after it.
int previousWordStart(const QString& text, int offset);
int nextWordEnd(const QString& text, int offset);

} // namespace zorel::editor::commands
