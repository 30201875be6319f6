#pragma once

#include "editor/model/node.h"

#include <QString>

#include <functional>

namespace zorel::editor::format::test {

// Makes a failing input smaller while it still fails, one simplification at a time, so that
// a property's failure is shown on the least input that shows it. Each tries at most
// `attempts` candidates.

// Removes blocks, inline nodes, marks, attributes and pieces of text; puts a container's
// blocks in its place. Candidates keep the schema's content rules, and text with the same
// marks side by side is one text node, as in every document.
Node shrinkDocument(const Node& document, const std::function<bool(const Node&)>& fails,
                    int attempts = 20000);

// Removes pieces of the text, from halves down to single characters.
QString shrinkText(const QString& text, const std::function<bool(const QString&)>& fails,
                   int attempts = 20000);

} // namespace zorel::editor::format::test
