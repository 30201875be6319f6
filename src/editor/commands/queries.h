#pragma once

#include "editor/model/editor_state.h"

namespace zorel::editor::commands {

// Whether the selection lies inside a block of the type whose attributes include `attrs`
// (a heading with level 2, say). A range counts when every text block in it does.
bool isBlockActive(const EditorState& state, NodeType type, const Attrs& attrs = {});

// Whether the mark covers all selected text, or, for a collapsed selection, whether text
// typed at the cursor would get it (pending marks included).
bool isMarkActive(const EditorState& state, MarkType type, const Attrs& attrs = {});

// The attributes of the first mark of the type at the cursor (pending marks first) or on
// the selected text; empty when there is none.
Attrs markAttributes(const EditorState& state, MarkType type);

} // namespace zorel::editor::commands
