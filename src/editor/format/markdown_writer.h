#pragma once

#include "editor/model/node.h"

#include <QString>

namespace zorel::editor::format {

// Writes a document as note text: CommonMark with "~~" strikethrough and HTML fragments for
// underline and text style. Lines end with a single line feed; none follows the last line.
QString writeMarkdown(const Node& doc);

} // namespace zorel::editor::format
