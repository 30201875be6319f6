/*
 * Implements the two drop commands. An internal move deletes the selection, maps the drop position
 * through that deletion, inserts the same content there and selects what landed. An outside drop
 * places a selection near the position and hands the content to the clipboard insertion. Both
 * build one transaction from the state and dispatch it only when a dispatch is given.
 */
#include "editor/commands/drag_drop.h"

namespace zorel::editor::commands {

namespace {

// Where the last step of the transaction ended its insertion.
int endOfLastInsertion(const Transaction& tr, int fallback) {
    // Starts at the fallback, so the caller's start comes back when the last step's map reports no
    // range; otherwise the new end of the last range reported wins.
    int end = fallback;
    tr.mapping().maps().back().forEach([&](int, int, int, int newEnd) { end = newEnd; });
    return end;
}

} // namespace

Command moveSelectionTo(int dropPos) {
    return [dropPos](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        // Nothing to move when the selection is empty, and nowhere outside it when all is
        // selected; a drop strictly inside would land in deleted content, while a drop at either
        // edge is allowed.
        if (selection.empty() || selection.kind() == Selection::Kind::All ||
            (dropPos > selection.from() && dropPos < selection.to()))
            return false;
        // A selected node is carried whole; otherwise the range is sliced from the state's
        // document before the deletion changes it.
        const auto node = selection.selectedNode();
        const Slice slice = node ? Slice(Fragment::from(*node), 0, 0)
                                 : state.doc().slice(selection.from(), selection.to());
        Transaction tr = state.tr();
        tr.deleteSelection();
        // Maps the drop through the deletion: with 2–5 deleted, a drop at 10 lands at 7.
        const int pos = tr.mapping().map(dropPos);
        const size_t before = tr.steps().size();
        if (node)
            tr.replaceRangeWith(pos, pos, *node);
        else
            tr.replaceRange(pos, pos, slice);
        // When the insertion added no step the command does not apply, so the deletion alone is
        // never dispatched.
        if (tr.steps().size() == before)
            return false;
        // Maps pos only through the insertion steps with bias -1, so the start stays before
        // content inserted exactly at pos.
        const int start = tr.mapping().slice(int(before)).map(pos, -1);
        const int end = endOfLastInsertion(tr, start);
        if (node) {
            // The block may have gone to the nearest place a block can stand.
            std::optional<int> landed;
            // The first node of the inserted range equal to the moved one is selected and the walk
            // stops there; if none is found, the selection is left as the transaction has it.
            tr.doc().nodesBetween(start, end, [&](const Node& child, int at, const Node*, int) {
                if (!landed && child.type() == node->type() && child == *node)
                    landed = at;
                return !landed;
            });
            if (landed)
                tr.setSelection(Selection::node(tr.doc(), *landed));
        } else {
            tr.setSelection(Selection::text(tr.doc(), start, end));
        }
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command dropAt(const ClipboardContent& content, int pos) {
    return [content, pos](const EditorState& state, const Dispatch& dispatch) {
        Transaction tr = state.tr();
        // Clipboard insertion works at the transaction's selection, so the selection is first
        // moved near the drop position.
        tr.setSelection(Selection::near(state.doc().resolve(pos)));
        if (!insertClipboard(tr, content, AddressOverSelection::Inserts))
            return false;
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

} // namespace zorel::editor::commands
