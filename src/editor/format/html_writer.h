#pragma once

#include "editor/model/node.h"

#include <QString>

namespace zorel::editor::format {

// The HTML form of a document or of a fragment of blocks (for copying), and of one run's
// marks (the underline and text-style fragments that notes store).
QString documentToHtml(const Node& doc);
QString fragmentToHtml(const Fragment& blocks);

QString openingTag(const Mark& mark);
QString closingTag(const Mark& mark);
QString escapeHtml(const QString& text);

} // namespace zorel::editor::format
