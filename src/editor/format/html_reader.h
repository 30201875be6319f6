#pragma once

#include "editor/model/node.h"

#include <QString>

namespace zorel::editor::format {

// Reads HTML (a whole page or a fragment, as pasted or as rendered from markdown) into a
// `doc` node. Elements without a node or mark of their own give up their content; the
// result always obeys the schema and holds at least one block.
Node documentFromHtml(const QString& html);
Node documentFromHtml(const QByteArray& utf8Html);

} // namespace zorel::editor::format
