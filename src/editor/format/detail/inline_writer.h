#pragma once

#include "editor/model/node.h"

#include <QString>

namespace zorel::editor::format {

// Whether text at the start of a line is escaped where it would start a block. A heading's
// text keeps it: nothing it holds can start another block.
enum class LineStarts { Escape, Keep };

// Whether a delimiter moved over text to stand where it reads as one: that text reads back
// without the delimiter's mark.
enum class MarksNarrowed { No, Yes };

struct WrittenMarkdown {
    QString text;
    MarksNarrowed narrowed = MarksNarrowed::No;
};

// Writes a text block's inline content as markdown: marks opened and closed in rank order,
// escaped text, hard breaks as a backslash and a line feed, and emphasis delimiters moved
// where CommonMark reads them as delimiters.
WrittenMarkdown writeInlineContent(const Fragment& content, LineStarts lineStarts);

} // namespace zorel::editor::format
