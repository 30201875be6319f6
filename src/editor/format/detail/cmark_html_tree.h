#pragma once

#include "editor/format/detail/cmark_parser.h"
#include "editor/format/detail/html_tree.h"

namespace zorel::editor::format {

// The element tree of the HTML cmark would render for the tree, built without rendering
// and parsing that HTML: each node gives the elements and text its rendering has. No tree
// where the HTML parser could build a different one than the plain nesting (see
// HtmlTreeAssembler); the HTML is then parsed as ever.
// `sourceBytes` is the size of the markdown, for allocating the tree once; the tree takes
// over the memory of `spare`, a tree done with.
std::optional<HtmlTree> htmlTreeFromCmark(cmark_node* root, const CmarkParser& parser,
                                          qsizetype sourceBytes, HtmlTree spare = {});

} // namespace zorel::editor::format
