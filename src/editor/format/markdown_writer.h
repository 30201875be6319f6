#pragma once

#include "editor/model/node.h"

#include <QByteArray>
#include <QString>

namespace zorel::editor::format {

// Writes a document as note text: CommonMark with "~~" strikethrough and HTML fragments for
// underline and text style. Lines end with a single line feed; none follows the last line.
QString writeMarkdown(const Node& doc);
// The same text as UTF-8, without holding all of it in UTF-16 first.
QByteArray writeMarkdownUtf8(const Node& doc);

} // namespace zorel::editor::format
