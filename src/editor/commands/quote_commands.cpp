/*
 * Toggles a blockquote around the selection. When the selection already lies in a quote, the
 * covered blocks are lifted out of the nearest enclosing one; otherwise they are wrapped in a new
 * quote. Each helper only tests whether it applies when dispatch is empty, and dispatches one
 * transaction otherwise.
 */
#include "editor/commands/quote_commands.h"

#include "editor/commands/queries.h"

namespace zorel::editor::commands {

namespace {

bool liftOutOfQuote(const EditorState& state, const Dispatch& dispatch) {
    const ResolvedPos from = state.selection().resolvedFrom();
    // The predicate makes blockRange climb to the range whose parent is a quote, so the lift moves
    // that quote's children rather than the innermost blocks.
    const auto range = from.blockRange(state.selection().resolvedTo(), [](const Node& node) {
        return node.type() == NodeType::Blockquote;
    });
    // A missing range or a range with no lift target both make the command unavailable.
    const auto target = range ? liftTarget(*range) : std::nullopt;
    if (!target)
        return false;
    if (dispatch) {
        Transaction tr = state.tr();
        tr.lift(*range, *target);
        dispatch(std::move(tr));
    }
    return true;
}

bool wrapInQuote(const EditorState& state, const Dispatch& dispatch) {
    const ResolvedPos from = state.selection().resolvedFrom();
    const ResolvedPos to = state.selection().resolvedTo();
    const auto innermost = from.blockRange(to);
    if (!innermost)
        return false;
    // Where a quote cannot stand (as the first block of a list item), quote what holds it.
    for (int depth = innermost->depth(); depth >= 0; --depth) {
        // Each pass widens the range one level outward, down to depth 0. The first depth where
        // findWrapping succeeds is used.
        const NodeRange range(from, to, depth);
        if (auto wrapping = findWrapping(range, NodeType::Blockquote)) {
            if (dispatch) {
                Transaction tr = state.tr();
                tr.wrap(range, *wrapping);
                dispatch(std::move(tr));
            }
            return true;
        }
    }
    return false;
}

} // namespace

Command toggleQuote() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        if (isBlockActive(state, NodeType::Blockquote))
            return liftOutOfQuote(state, dispatch);
        return wrapInQuote(state, dispatch);
    };
}

} // namespace zorel::editor::commands
