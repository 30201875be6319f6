/*
 * Cursor movement and selection commands that work on the document model alone. Each command
 * computes a target Selection from the current state and hands it to apply, which reports false
 * when nothing would change and otherwise dispatches a selection-only transaction. Moves within
 * text go through textHead and placeHead, so extending keeps the anchor. Moves that leave a text
 * block use Selection::findFrom. The gap cursor arrows use validGapFrom to walk across block
 * boundaries.
 */
#include "editor/commands/selection_commands.h"

#include "editor/commands/command_support.h"
#include "editor/commands/text_boundaries.h"

namespace zorel::editor::commands {

namespace {

// Backward maps to -1 and every other direction to +1, the step used in the position arithmetic
// below.
int sign(Direction direction) {
    return direction == Direction::Backward ? -1 : 1;
}

bool apply(const EditorState& state, const Dispatch& dispatch, const Selection& selection) {
    // A move that goes nowhere, such as Left at the document's start, reports the command as not
    // applicable and dispatches nothing.
    if (selection == state.selection())
        return false;
    if (dispatch) {
        Transaction tr = state.tr();
        tr.setSelection(selection);
        dispatch(std::move(tr));
    }
    return true;
}

// Moves the head to `head`, or the whole cursor there.
Selection placeHead(const EditorState& state, SelectionChange change, int head) {
    // Extending keeps the current anchor and builds a text selection up to head; moving collapses
    // to a cursor at head.
    if (change == SelectionChange::Extend)
        return Selection::text(state.doc(), state.selection().anchor(), head);
    return Selection::cursor(state.doc(), head);
}

// The head of the selection as a text position, when it is one.
std::optional<ResolvedPos> textHead(const EditorState& state) {
    const Selection& selection = state.selection();
    // Node, gap and all selections have no text head; neither does a text selection whose head is
    // outside inline content.
    if (selection.kind() != Selection::Kind::Text)
        return std::nullopt;
    const ResolvedPos head = state.doc().resolve(selection.head());
    if (!head.parent().inlineContent())
        return std::nullopt;
    return head;
}

// Walks from pos in direction dir to the first position where a gap cursor is valid; with mustMove
// false, pos itself can qualify. Reaching a text block ends the search with nothing, because a
// text position exists there. Leaves are stepped over whole, and other nodes are entered one
// position at a time. Running out of siblings climbs out of the parent, and that fails at the top
// level.
std::optional<int> validGapFrom(const Node& doc, int pos, int dir, bool mustMove) {
    if (!mustMove && Selection::isValidGap(doc.resolve(pos)))
        return pos;
    for (;;) {
        const ResolvedPos at = doc.resolve(pos);
        if (at.parent().inlineContent())
            return std::nullopt;
        const auto next = dir > 0 ? at.nodeAfter() : at.nodeBefore();
        if (!next) {
            if (at.depth() == 0)
                return std::nullopt;
            pos = dir > 0 ? at.after() : at.before();
        } else if (next->isLeaf()) {
            pos += dir * next->nodeSize();
        } else if (next->inlineContent()) {
            return std::nullopt;
        } else {
            pos += dir;
        }
        if (Selection::isValidGap(doc.resolve(pos)))
            return pos;
    }
}

} // namespace

Command selectAll() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        // Running this twice reports false the second time, because apply sees no change.
        return apply(state, dispatch, Selection::all(state.doc()));
    };
}

Command moveByCharacter(Direction direction, SelectionChange change) {
    return [direction, change](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        const int dir = sign(direction);
        const Node& doc = state.doc();
        // With a non-empty selection, a plain move collapses to the edge on the side of travel
        // instead of stepping a character. For example, Left from a text selection over 5..9 lands
        // at 5.
        if (change == SelectionChange::Move && !selection.empty()) {
            const int side = dir < 0 ? selection.from() : selection.to();
            if (selection.kind() == Selection::Kind::Text)
                return apply(state, dispatch, Selection::cursor(doc, side));
            // A node or gap selection instead searches for the next selection from that edge,
            // which may be another node or a text position.
            const auto found = Selection::findFrom(doc.resolve(side), dir);
            return found && apply(state, dispatch, *found);
        }
        const auto head = textHead(state);
        if (!head) {
            // Without a text head, the head steps to whatever selection findFrom finds next.
            const auto found = Selection::findFrom(doc.resolve(selection.head()), dir);
            return found && apply(state, dispatch, *found);
        }
        const QString text = head->parent().textContent();
        const int offset = head->parentOffset();
        // Text offsets match positions within the block, because each character, and each hard
        // break, takes one position.
        const int next = dir < 0 ? previousCharacter(text, offset) : nextCharacter(text, offset);
        // An unchanged offset means the head is already at the block's edge in that direction, so
        // the move has to leave the block.
        if (next != offset)
            return apply(state, dispatch, placeHead(state, change, head->start() + next));
        // The search starts outside the block, skipping the rest of it. Extending accepts only
        // text targets, because a text selection cannot end on a node; a plain move may land on an
        // image or rule.
        const auto found = Selection::findFrom(
            doc.resolve(dir < 0 ? head->before() : head->after()), dir,
            change == SelectionChange::Extend ? Selection::Target::Text : Selection::Target::Any);
        if (!found)
            return false;
        if (change == SelectionChange::Move)
            return apply(state, dispatch, *found);
        // Only the found head is used, so the anchor stays put.
        return apply(state, dispatch, placeHead(state, change, found->head()));
    };
}

Command moveByTextblock(Direction direction, SelectionChange change) {
    return [direction, change](const EditorState& state, const Dispatch& dispatch) {
        const int dir = sign(direction);
        const Node& doc = state.doc();
        const auto head = textHead(state);
        // Without a text head, the command takes the next selection beyond the selection's edge in
        // the direction of travel.
        if (!head) {
            const auto found = Selection::findFrom(
                doc.resolve(dir < 0 ? state.selection().from() : state.selection().to()), dir);
            return found && apply(state, dispatch, *found);
        }
        const auto found = Selection::findFrom(
            doc.resolve(dir < 0 ? head->before() : head->after()), dir,
            change == SelectionChange::Extend ? Selection::Target::Text : Selection::Target::Any);
        // With no block beyond, the head goes to the near edge of its own block. For example, Up
        // in the first paragraph goes to its start.
        if (!found) {
            const int edge = dir < 0 ? head->start() : head->end();
            return apply(state, dispatch, placeHead(state, change, edge));
        }
        // A found selection that is not a text selection is applied as it is, even when extending.
        if (found->kind() != Selection::Kind::Text)
            return apply(state, dispatch, *found);
        const ResolvedPos target = doc.resolve(found->head());
        // Keeps the column: the old offset, capped at the target block's content size. For
        // example, offset 12 moving into a block of size 5 lands at offset 5, its end.
        const int offset = std::min(head->parentOffset(), target.parent().content().size());
        return apply(state, dispatch, placeHead(state, change, target.start() + offset));
    };
}

Command moveToLineEdge(Direction direction, SelectionChange change, const LineGeometry& geometry) {
    // The lambda holds geometry by reference, so that object must outlive the command.
    return [direction, change, &geometry](const EditorState& state, const Dispatch& dispatch) {
        const auto head = textHead(state);
        if (!head)
            return false;
        const int edge = direction == Direction::Backward ? geometry.lineStart(state, head->pos())
                                                          : geometry.lineEnd(state, head->pos());
        return apply(state, dispatch, placeHead(state, change, edge));
    };
}

Command moveToTextblockEdge(Direction direction, SelectionChange change) {
    return [direction, change](const EditorState& state, const Dispatch& dispatch) {
        const auto head = textHead(state);
        if (!head)
            return false;
        // start() and end() are the content edges of the head's block.
        const int edge = direction == Direction::Backward ? head->start() : head->end();
        return apply(state, dispatch, placeHead(state, change, edge));
    };
}

Command moveToDocumentEdge(Direction direction, SelectionChange change) {
    return [direction, change](const EditorState& state, const Dispatch& dispatch) {
        const Node& doc = state.doc();
        const Selection edge =
            direction == Direction::Backward ? Selection::atStart(doc) : Selection::atEnd(doc);
        // A plain move, or a document edge that is not a text position, takes the edge selection
        // whole; extending uses only its head.
        if (change == SelectionChange::Move || edge.kind() != Selection::Kind::Text)
            return apply(state, dispatch, edge);
        return apply(state, dispatch, placeHead(state, change, edge.head()));
    };
}

Command gapCursorArrow(Arrow arrow, const LineGeometry& geometry) {
    return [arrow, &geometry](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        // Left and Up search backward; Right and Down search forward.
        const int dir = arrow == Arrow::Left || arrow == Arrow::Up ? -1 : 1;
        int start = 0;
        bool mustMove = false;
        switch (selection.kind()) {
        case Selection::Kind::Text: {
            const auto cursor = textCursor(state);
            // A gap is offered only from a cursor in inline content below the top level.
            if (!cursor || !cursor->parent().inlineContent() || cursor->depth() == 0)
                return false;
            // Only a cursor at the edge in the arrow's direction may leave for a gap. Vertical
            // arrows compare the cursor with the visual line's edge from geometry.
            bool atEdge = false;
            switch (arrow) {
            case Arrow::Left:
                atEdge = cursor->parentOffset() == 0;
                break;
            case Arrow::Right:
                atEdge = cursor->parentOffset() == cursor->parent().content().size();
                break;
            case Arrow::Up:
                atEdge = geometry.lineStart(state, cursor->pos()) == cursor->start();
                break;
            case Arrow::Down:
                atEdge = geometry.lineEnd(state, cursor->pos()) == cursor->end();
                break;
            }
            if (!atEdge)
                return false;
            // The search starts just outside the text block: before it for backward arrows, after
            // it for forward ones.
            start = dir < 0 ? cursor->before() : cursor->after();
            break;
        }
        case Selection::Kind::Node:
            start = dir < 0 ? selection.from() : selection.to();
            break;
        case Selection::Kind::Gap:
            start = selection.head();
            // The current gap cannot be the result, so the search must move at least one step.
            mustMove = true;
            break;
        case Selection::Kind::All:
            return false;
        }
        const auto gap = validGapFrom(state.doc(), start, dir, mustMove);
        return gap && apply(state, dispatch, Selection::gap(state.doc(), *gap));
    };
}

} // namespace zorel::editor::commands
