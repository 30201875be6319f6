#pragma once

#include "editor/model/node.h"

#include <QString>

namespace zorel::editor::format {

// Writes a text block's inline content as markdown: marks opened and closed in rank order,
// escaped text, hard breaks as a backslash and a line feed, and emphasis delimiters moved
// where CommonMark reads them as delimiters. `lineStartEscapes` is false for headings,
// whose first text cannot start another block.
QString writeInlineContent(const Fragment& content, bool lineStartEscapes);

} // namespace zorel::editor::format
