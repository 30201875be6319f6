#pragma once

#include "editor/format/detail/html_tree.h"
#include "editor/model/node.h"

namespace zorel::editor::format {

// Deeper element nesting is read as text only, so that hostile input cannot exhaust the
// stack; no real note nests this deep.
inline constexpr int maxElementDepth = 200;

// Reads a parsed page into a `doc` node: the reading behind documentFromHtml.
Node documentFromHtmlTree(const HtmlTree& tree);

} // namespace zorel::editor::format
