#pragma once

#include "editor/format/detail/cmark_parser.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace zorel::editor::format {

// cmark reads footnotes, but drops every definition that nothing refers to and moves the
// others to the end of the note. Reading a note keeps them all where they stand: the text
// is parsed with a paragraph added that refers to every definition, which is then taken
// out again, and each definition is put back among the blocks by its line.

// cmark keeps only the first definition of a label and drops the others, and drops one
// whose label no reference can name. The text to parse, with each definition cmark would
// drop given a label of its own (as long in bytes, named nowhere), so that it stays in its
// place; its source is taken from the text as written. The text itself when there is none.
QByteArray withRepeatedFootnoteLabelsMadeUnique(const QByteArray& utf8);

// The paragraph to add to the text: a reference to each label that a line defines; empty
// when the text defines none.
QByteArray referencesToEveryFootnote(const QByteArray& utf8);

// The label of the innermost definition the line opens before the column (from 1): cmark
// gives a definition the column where its text starts, and "- [^a]: [^b]: x" opens a, and
// b inside it. Empty when the line opens none there.
QByteArray footnoteLabelOpenedBefore(QByteArrayView line, int column);

// Takes out the added paragraph (which starts on `addedLine`) and puts the definitions back
// in their places, in the quote or list item that holds their lines. Gives the definitions in
// cmark's numbering (the order references first name them); no value when the added paragraph is
// not found (text such as an open fence took it in).
std::optional<std::vector<cmark_node*>> restoreFootnotes(cmark_node* root, int addedLine);

// Where restoreFootnotes found no added paragraph: the first line of the block that took it
// in, a fence or raw HTML left open to the note's end (only a top-level block can stay open
// past the blank line before the paragraph); none when no such block did.
std::optional<int> lineOfBlockOpenAtEnd(cmark_node* root, int addedLine);

} // namespace zorel::editor::format
