#pragma once

#include "editor/model/editor_state.h"

#include <vector>

namespace zorel::editor {

// The placeholder marking of one top-level block: the view marks it as empty (and the
// editor as empty when the whole document is), and draws its placeholder text only on a
// `visible` one.
struct PlaceholderDecoration {
    int from; // before the block
    int to;   // after the block
    bool editorEmpty;
    bool visible;
};

// The empty top-level text block that holds the selection's anchor, if any.
std::vector<PlaceholderDecoration> placeholderDecorations(const EditorState& state);

} // namespace zorel::editor
