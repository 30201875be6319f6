#pragma once

#include <QString>

namespace zorel::editor::format {

// Escapes a text run so that it reads back as the same text: angle brackets as entities,
// backslashes before markdown's punctuation, and entity-like text kept literal.
QString escapeMarkdownText(const QString& text);
// An image's alternative text, escaped as text with each line ending as a reference: written
// as it is, a line ending reads back as a space, and two end the paragraph.
QString escapeAltText(const QString& alt);
// Escapes a text run as escapeMarkdownText does, appended to `out`.
void appendEscapedMarkdownText(QString& out, QStringView text);

// A paragraph's first line, or one after a hard break, which also must not underline the
// line before it.
enum class ParagraphLine { First, Continuation };

// Escapes what would start a block when the text is the first thing on a paragraph's line:
// list markers, heading hashes, ordered-list numbers. `text` is already escaped.
QString escapeLineStart(const QString& text, ParagraphLine line);

// Where in `text` stands the backslash escapeLineStart puts before what would start a block
// (a list marker, heading hashes, an ordered-list number's delimiter), -1 when it has none.
qsizetype lineStartEscapeAt(QStringView text);

// A link or image title in double quotes, read back as it is: a backslash before each
// backslash and quote (a last backslash is "&#92;"), and an "&" that would start a
// character reference as "&amp;".
QString quotedTitle(const QString& title);

// Each "&" that would start a character reference as "&amp;": titles and destinations
// decode references before backslash escapes, so that a backslash cannot keep them.
QString encodeEntityStarts(const QString& text);

// Whether a line that starts with this text starts an HTML block even where a paragraph is
// open: comments, declarations, processing instructions and the tags of block elements.
bool opensHtmlBlockInParagraph(const QString& text);

// A paragraph's text with a form feed before it where its first line would open an HTML
// block (kept HTML at its start) or start a definition (a link whose code holds "]:"): cmark
// drops that white space from a paragraph's start, but does not count it as indentation, so
// the line reads as the paragraph it was.
QString withParagraphStartKept(const QString& paragraph);

// A table's kept text with a form feed before it where its header line would open another
// block at a block's start: a header that continued a paragraph ("2)" after a line of text)
// is a table only there. The reader drops the form feed again: before such a header only.
QString withTableStartKept(const QString& table);
bool tableHeaderOpensOtherBlock(const QString& header);

// Kept inline source that runs over several lines, its later lines written as a paragraph's
// continuation: without the white space they start with, which reading drops, and indented
// four spaces where they could start a block (a heading, a list item, a rule, a fence, an
// HTML block, an underline), which keeps them in the paragraph.
QString asParagraphContinuation(const QString& source);

// A trailing run of "#" that a heading line would drop as its closing sequence.
QString escapeHeadingEnd(const QString& line);

} // namespace zorel::editor::format
