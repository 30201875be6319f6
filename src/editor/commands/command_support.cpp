/*
 * Small helpers shared by the command files. Each reads the state or a resolved position without
 * changing anything, except dispatchIfChanged, which hands a transaction on.
 */
#include "editor/commands/command_support.h"

namespace zorel::editor::commands {

std::optional<ResolvedPos> cursorAtBlockEdge(const EditorState& state, BlockEdge edge) {
    auto cursor = textCursor(state);
    if (!cursor || !cursor->parent().isTextblock())
        return std::nullopt;
    const int offset = cursor->parentOffset();
    if (edge == BlockEdge::Start ? offset != 0 : offset != cursor->parent().content().size())
        return std::nullopt;
    return cursor;
}

bool dispatchIfChanged(Transaction& tr, const Dispatch& dispatch) {
    // A transaction that only set the selection or the pending marks still counts as a change.
    if (!tr.docChanged() && !tr.selectionSet() && !tr.storedMarksSet())
        return false;
    if (dispatch)
        dispatch(std::move(tr));
    return true;
}

std::optional<int> ancestorDepth(const ResolvedPos& pos, NodeType type) {
    // Stops above depth 0, so the document node itself is never returned.
    for (int d = pos.depth(); d > 0; --d)
        if (pos.node(d).type() == type)
            return d;
    return std::nullopt;
}

NodeRange rangeOfBlock(const ResolvedPos& inside) {
    // Both ends at the same position, at the depth of the node holding it, make a range that
    // covers just that node.
    return NodeRange(inside, inside, inside.depth() - 1);
}

MarkSet marksForTyping(const EditorState& state) {
    if (state.storedMarks())
        return *state.storedMarks();
    const Selection& selection = state.selection();
    if (selection.empty())
        return selection.resolvedFrom().marks();
    return selection.resolvedFrom().marksAcross(selection.resolvedTo()).value_or(MarkSet());
}

} // namespace zorel::editor::commands
