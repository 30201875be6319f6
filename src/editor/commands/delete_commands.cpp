/*
 * Deletes text and blocks for Backspace and Delete. With the cursor at a block's edge, the join
 * commands find the boundary with the neighbouring block. They then merge the two blocks, drop an
 * empty one, or delete text up to the nearest text across the boundary. The select commands pick a
 * leaf block beside the cursor or gap, and deleteEmptyBlock removes an empty block together with
 * the containers it would leave empty. The character, word and line commands delete inside one
 * block by offsets in its text.
 */
#include "editor/commands/delete_commands.h"

#include "editor/commands/command_support.h"
#include "editor/commands/text_boundaries.h"

namespace zorel::editor::commands {

namespace {

// The position between the cursor's block (or one of its ancestors) and the sibling before
// (dir < 0) or after it; none when the block is the first (last) in every ancestor.
std::optional<ResolvedPos> cutBeside(const ResolvedPos& cursor, int dir) {
    // Walks from the block's parent upward, asking at depth d whether the ancestor at d + 1 has a
    // sibling on that side. At the start of the second list item's first paragraph, the paragraph
    // has none but the item does, so the cut falls before the item.
    for (int d = cursor.depth() - 1; d >= 0; --d) {
        const bool hasSibling =
            dir < 0 ? cursor.index(d) > 0 : cursor.indexAfter(d) < cursor.node(d).childCount();
        if (hasSibling)
            return cursor.doc().resolve(dir < 0 ? cursor.before(d + 1) : cursor.after(d + 1));
    }
    return std::nullopt;
}

bool isClosedBlock(const Node& node) {
    return node.isBlock() && node.isLeaf();
}

// Joins the two blocks on either side of the cut when they can hold the same content (two
// text blocks, two lists of one type); an empty text block on the far side just goes.
bool joinSiblings(Transaction& tr, const ResolvedPos& cut, int dir) {
    const auto before = cut.nodeBefore();
    const auto after = cut.nodeAfter();
    if (!before || !after || !compatibleContent(before->type(), after->type()))
        return false;
    // The block on the far side of the cut from the cursor. When it is an empty text block and its
    // parent may lose it, it is deleted instead of joined.
    const Node& emptied = dir < 0 ? *before : *after;
    if (emptied.isTextblock() && emptied.content().size() == 0 &&
        cut.parent().canReplace(cut.index() - (dir < 0 ? 1 : 0), cut.index() + (dir < 0 ? 0 : 1))) {
        if (dir < 0)
            tr.deleteRange(cut.pos() - before->nodeSize(), cut.pos());
        else
            tr.deleteRange(cut.pos(), cut.pos() + after->nodeSize());
        return true;
    }
    // A join needs the parent to allow losing the block after the cut, and either a text block
    // there or a join the document allows. clearIncompatible first drops whatever the earlier
    // block's type cannot hold.
    if (!cut.parent().canReplace(cut.index(), cut.index() + 1) ||
        !(after->isTextblock() || canJoin(tr.doc(), cut.pos())))
        return false;
    tr.clearIncompatible(cut.pos(), before->type());
    tr.join(tr.mapping().map(cut.pos()));
    return true;
}

} // namespace

Command deleteSelection() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        if (state.selection().empty())
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            tr.deleteSelection();
            dispatch(std::move(tr));
        }
        return true;
    };
}

Command joinBackward() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = cursorAtBlockEdge(state, BlockEdge::Start);
        if (!cursor)
            return false;
        Transaction tr = state.tr();
        const auto cut = cutBeside(*cursor, -1);
        if (!cut) {
            // The first block of its containers (a quote's first paragraph): out it goes.
            const NodeRange range = rangeOfBlock(*cursor);
            const auto target = liftTarget(range);
            if (!target)
                return false;
            tr.lift(range, *target);
            return dispatchIfChanged(tr, dispatch);
        }
        const Node before = *cut->nodeBefore();
        if (isClosedBlock(before)) {
            // An empty block after an image or rule goes, and the image or rule is selected.
            if (cursor->parent().content().size() != 0 || cut->depth() != cursor->depth() - 1 ||
                !cut->parent().canReplace(cut->index(), cut->index() + 1))
                return false;
            tr.deleteRange(cursor->before(), cursor->after());
            // The leaf's position, the cut minus its size, comes before the deleted range, so it
            // needs no mapping.
            tr.setSelection(Selection::node(tr.doc(), cut->pos() - before.nodeSize()));
            return dispatchIfChanged(tr, dispatch);
        }
        if (!joinSiblings(tr, *cut, -1)) {
            // When no join is possible, everything from the end of the nearest text before the cut
            // up to the cursor is deleted. This happens only if that text lies inside the block
            // before the cut.
            const auto textEnd = Selection::findFrom(*cut, -1, Selection::Target::Text);
            if (!textEnd || textEnd->from() <= cut->pos() - before.nodeSize())
                return false;
            tr.deleteRange(textEnd->from(), cursor->pos());
        }
        return dispatchIfChanged(tr, dispatch);
    };
}

Command joinForward() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = cursorAtBlockEdge(state, BlockEdge::End);
        if (!cursor)
            return false;
        const auto cut = cutBeside(*cursor, 1);
        if (!cut)
            return false;
        const Node after = *cut->nodeAfter();
        if (isClosedBlock(after))
            return false;
        Transaction tr = state.tr();
        if (!joinSiblings(tr, *cut, 1)) {
            const auto textStart = Selection::findFrom(*cut, 1, Selection::Target::Text);
            // The nearest text after the cut must start inside the block after it; otherwise
            // nothing is deleted.
            if (!textStart || textStart->from() >= cut->pos() + after.nodeSize())
                return false;
            tr.deleteRange(cursor->pos(), textStart->from());
        }
        return dispatchIfChanged(tr, dispatch);
    };
}

namespace {

Command selectClosedBlockBeside(int dir) {
    return [dir](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        std::optional<ResolvedPos> cut;
        if (selection.kind() == Selection::Kind::Gap) {
            // At a gap cursor, the gap itself is the cut. Otherwise the cursor must stand at the
            // block edge facing dir.
            cut = selection.resolvedFrom();
        } else if (auto cursor =
                       cursorAtBlockEdge(state, dir < 0 ? BlockEdge::Start : BlockEdge::End)) {
            cut = cutBeside(*cursor, dir);
        }
        if (!cut)
            return false;
        const auto node = dir < 0 ? cut->nodeBefore() : cut->nodeAfter();
        if (!node || !isClosedBlock(*node) || !isSelectableType(node->type()))
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            tr.setSelection(
                Selection::node(state.doc(), dir < 0 ? cut->pos() - node->nodeSize() : cut->pos()));
            dispatch(std::move(tr));
        }
        return true;
    };
}

} // namespace

Command selectNodeBackward() {
    return selectClosedBlockBeside(-1);
}

Command selectNodeForward() {
    return selectClosedBlockBeside(1);
}

Command deleteEmptyBlock() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = textCursor(state);
        if (!cursor || !cursor->parent().isTextblock() || cursor->parent().content().size() != 0)
            return false;
        // Needs somewhere after the block where a selection can stand, so that the cursor has a
        // place to go once the block is deleted.
        if (!Selection::findFrom(state.doc().resolve(cursor->after()), 1))
            return false;
        // Take the containers that would be left empty along with the block.
        int depth = cursor->depth();
        // An empty paragraph that is a quote's only child takes the quote with it. depth stops at
        // 1, so the deletion never goes above a top-level block.
        while (depth > 1 && cursor->node(depth - 1).childCount() == 1)
            --depth;
        const Node& parent = cursor->node(depth - 1);
        const int index = cursor->index(depth - 1);
        if (!parent.canReplace(index, index + 1))
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            const int from = cursor->before(depth);
            tr.deleteRange(from, cursor->after(depth));
            tr.setSelection(Selection::near(tr.doc().resolve(tr.mapping().map(from))));
            dispatch(std::move(tr));
        }
        return true;
    };
}

namespace {

using OffsetStep = int (*)(const QString&, int);

Command deleteWithinBlock(Direction direction, OffsetStep step) {
    return [direction, step](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = textCursor(state);
        if (!cursor || !cursor->parent().inlineContent())
            return false;
        const int offset = cursor->parentOffset();
        const QString text = cursor->parent().textContent();
        // step turns the cursor's offset in the block's text into the offset of the other end. The
        // same offset means there is nothing to delete within the block, so the command does not
        // apply.
        const int target = step(text, offset);
        if (target == offset)
            return false;
        if (dispatch) {
            // start is the position of the block's first content, so start plus an offset gives a
            // document position.
            const int start = cursor->start();
            Transaction tr = state.tr();
            if (direction == Direction::Backward)
                tr.deleteRange(start + target, cursor->pos());
            else
                tr.deleteRange(cursor->pos(), start + target);
            dispatch(std::move(tr));
        }
        return true;
    };
}

} // namespace

Command deleteCharacter(Direction direction) {
    return deleteWithinBlock(direction,
                             direction == Direction::Backward ? previousCharacter : nextCharacter);
}

Command deleteWord(Direction direction) {
    return deleteWithinBlock(direction,
                             direction == Direction::Backward ? previousWordStart : nextWordEnd);
}

Command deleteToLineEdge(Direction direction, const LineGeometry& geometry) {
    // geometry is held by reference, so it has to outlive the returned command.
    return [direction, &geometry](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = textCursor(state);
        if (!cursor || !cursor->parent().inlineContent())
            return false;
        const int edge = direction == Direction::Backward ? geometry.lineStart(state, cursor->pos())
                                                          : geometry.lineEnd(state, cursor->pos());
        // With the cursor already at the line's edge, one character in that direction is deleted
        // instead.
        if (edge == cursor->pos())
            return deleteCharacter(direction)(state, dispatch);
        if (dispatch) {
            Transaction tr = state.tr();
            tr.deleteRange(std::min(edge, cursor->pos()), std::max(edge, cursor->pos()));
            dispatch(std::move(tr));
        }
        return true;
    };
}

} // namespace zorel::editor::commands
