#pragma once

#include <QString>

namespace zorel::editor::format {

// Escapes a text run so that it reads back as the same text: angle brackets as entities,
// backslashes before markdown's punctuation, and entity-like text kept literal.
QString escapeMarkdownText(const QString& text);
// The same, appended to `out`.
void appendEscapedMarkdownText(QString& out, QStringView text);

// A paragraph's first line, or one after a hard break, which also must not underline the
// line before it.
enum class ParagraphLine { First, Continuation };

// Escapes what would start a block when the text is the first thing on a paragraph's line:
// list markers, heading hashes, ordered-list numbers. `text` is already escaped.
QString escapeLineStart(const QString& text, ParagraphLine line);

// A trailing run of "#" that a heading line would drop as its closing sequence.
QString escapeHeadingEnd(const QString& line);

} // namespace zorel::editor::format
