/*
 * Builds the text-block commands as closures over an EditorState and a Dispatch. Each one first
 * checks whether it applies, then builds its change on state.tr() and hands it over only when a
 * dispatch is given, so an empty dispatch just answers the question. The helpers in the anonymous
 * namespace do the shared work: gathering the selected text blocks, asking whether a block may
 * change type, lifting a block step by step, and inserting the block that follows a code block.
 * Several commands end by delegating to setParagraph, so its check decides whether they apply.
 */
#include "editor/commands/block_commands.h"

#include "editor/commands/command_support.h"
#include "editor/commands/queries.h"

namespace zorel::editor::commands {

namespace {

struct BlockAt {
    int pos;
    Node node;
};

std::vector<BlockAt> textblocksIn(const Node& doc, int from, int to) {
    std::vector<BlockAt> blocks;
    // Returning false at a text block keeps nodesBetween out of its inline content, while
    // returning true lets the walk go on into lists, quotes and other containers.
    doc.nodesBetween(from, to, [&](const Node& node, int pos, const Node*, int) {
        if (node.isTextblock()) {
            blocks.push_back({pos, node});
            return false;
        }
        return true;
    });
    return blocks;
}

// Resolving the position before the block gives its parent and its index. The check asks whether
// that one child could be replaced by a node of the type, and it does not look at attributes.
bool canTakeType(const Node& doc, int blockPos, NodeType type) {
    const ResolvedPos pos = doc.resolve(blockPos);
    return pos.parent().canReplaceWith(pos.index(), pos.index() + 1, type);
}

// Lifts the text block at blockPos out of its wrappers until it can take the type.
void liftUntilItCanTake(Transaction& tr, int blockPos, NodeType type) {
    // Tracks a position inside the block, and inside - 1 turns it back into the position before
    // the block for each check. The loop stops when the block can take the type or no lift target
    // remains, and any lifts already made stay in the transaction.
    int inside = blockPos + 1;
    while (!canTakeType(tr.doc(), inside - 1, type)) {
        const NodeRange range = rangeOfBlock(tr.doc().resolve(inside));
        const auto target = liftTarget(range);
        if (!target)
            return;
        // Only the steps added by this lift are mapped over, because inside already holds a
        // position in the document as it stood just before the lift.
        const size_t steps = tr.steps().size();
        tr.lift(range, *target);
        inside = tr.mapping().slice(int(steps)).map(inside);
    }
}

// A new paragraph after the code block at the cursor takes the cursor.
bool leaveCodeBlock(Transaction& tr) {
    const ResolvedPos head = tr.doc().resolve(tr.selection().head());
    const ResolvedPos anchor = tr.doc().resolve(tr.selection().anchor());
    if (!isPlainTextBlockType(head.parent().type()) || !head.sameParent(anchor))
        return false;
    // above is the block's container and after is the index just past the block. The container's
    // content match there gives the type of block that may follow, if there is one.
    const Node& above = head.node(head.depth() - 1);
    const int after = head.indexAfter(head.depth() - 1);
    const auto type = above.contentMatchAt(after).defaultType();
    if (!type || !above.canReplaceWith(after, after, *type))
        return false;
    // The position just after the block's closing. The empty node is inserted there, so pos + 1
    // lies inside it.
    const int pos = head.after();
    tr.replaceWith(pos, pos, Fragment::from(Node::create(*type)));
    tr.setSelection(Selection::cursor(tr.doc(), pos + 1));
    return true;
}

bool inCodeBlock(const EditorState& state) {
    return isPlainTextBlockType(state.selection().resolvedFrom().parent().type());
}

} // namespace

Command setBlockType(NodeType type, const Attrs& attrs) {
    return [type, attrs](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        bool applies = false;
        // Applies as soon as one block both differs in type or attributes and can take the type.
        // Once that is true, the later blocks are not checked.
        for (const BlockAt& block : textblocksIn(state.doc(), selection.from(), selection.to()))
            applies = applies || (!block.node.hasMarkup(type, nodeAttrs(type, attrs)) &&
                                  canTakeType(state.doc(), block.pos, type));
        if (!applies)
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            tr.setBlockType(selection.from(), selection.to(), type, nodeAttrs(type, attrs));
            dispatch(std::move(tr));
        }
        return true;
    };
}

Command setParagraph() {
    return setBlockType(NodeType::Paragraph);
}

Command toggleHeading(int level) {
    return [level](const EditorState& state, const Dispatch& dispatch) {
        const Attrs attrs{{QStringLiteral("level"), level}};
        if (isBlockActive(state, NodeType::Heading, attrs))
            return setParagraph()(state, dispatch);
        const Selection& selection = state.selection();
        const auto blocks = textblocksIn(state.doc(), selection.from(), selection.to());
        if (blocks.empty())
            return false;
        Transaction tr = state.tr();
        // Last block first, so that the earlier positions stay valid while lifting.
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            liftUntilItCanTake(tr, tr.mapping().map(it->pos), NodeType::Heading);
        // from maps with association -1 and to with the default, so the mapped range leans outward
        // wherever the steps touched its ends.
        const int from = tr.mapping().map(selection.from(), -1);
        const int to = tr.mapping().map(selection.to());
        tr.setBlockType(from, to, NodeType::Heading, nodeAttrs(NodeType::Heading, attrs));
        return dispatchIfChanged(tr, dispatch);
    };
}

Command toggleCodeBlock() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        if (isBlockActive(state, NodeType::CodeBlock))
            return setParagraph()(state, dispatch);
        return setBlockType(NodeType::CodeBlock)(state, dispatch);
    };
}

Command exitCodeBlock() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        // The transaction is built even without a dispatch, because leaveCodeBlock checks and
        // changes in one go. A dry run simply drops it.
        Transaction tr = state.tr();
        if (!leaveCodeBlock(tr))
            return false;
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command exitCodeBlockAfterBlankLines() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = cursorAtBlockEdge(state, BlockEdge::End);
        if (!cursor || !isPlainTextBlockType(cursor->parent().type()) ||
            !cursor->parent().textContent().endsWith(QStringLiteral("\n\n")))
            return false;
        Transaction tr = state.tr();
        // At the block's end, the two characters before the cursor are those line feeds. If
        // leaveCodeBlock then fails, the transaction is dropped, so the deletion is dropped with
        // it.
        tr.deleteRange(cursor->pos() - 2, cursor->pos());
        if (!leaveCodeBlock(tr))
            return false;
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command exitCodeBlockDownward() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = cursorAtBlockEdge(state, BlockEdge::End);
        if (!cursor || !isPlainTextBlockType(cursor->parent().type()))
            return false;
        const int after = cursor->after();
        Transaction tr = state.tr();
        // maybeChild gives the sibling after the code block, if any. When there is one, the cursor
        // moves to the nearest valid place after the block; only when no sibling follows is a new
        // paragraph made.
        if (cursor->node(cursor->depth() - 1).maybeChild(cursor->indexAfter(cursor->depth() - 1)))
            tr.setSelection(Selection::near(state.doc().resolve(after)));
        else if (!leaveCodeBlock(tr))
            return false;
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command codeBlockToParagraph() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = textCursor(state);
        if (!cursor || !isPlainTextBlockType(cursor->parent().type()))
            return false;
        // Applies to an empty block anywhere. A non-empty block qualifies only when the cursor is
        // the first place a selection can stand in the document.
        const bool empty = cursor->parent().content().size() == 0;
        const bool startOfDocument = Selection::atStart(state.doc()).from() == cursor->pos();
        if (!empty && !startOfDocument)
            return false;
        return setParagraph()(state, dispatch);
    };
}

Command newlineInCode() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        if (selection.kind() != Selection::Kind::Text || !inCodeBlock(state) ||
            !selection.resolvedFrom().sameParent(selection.resolvedTo()))
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            tr.insertText(QStringLiteral("\n"));
            dispatch(std::move(tr));
        }
        return true;
    };
}

Command insertHardBreak() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        if (selection.kind() != Selection::Kind::Text)
            return false;
        const ResolvedPos from = selection.resolvedFrom();
        if (!from.parent().inlineContent() || isPlainTextBlockType(from.parent().type()))
            return false;
        if (dispatch) {
            // Computed from the state before the break goes in. The link is left out so that the
            // text typed next does not extend it.
            const MarkSet kept = removeMarkTypeFromSet(marksForTyping(state), MarkType::Link);
            Transaction tr = state.tr();
            tr.replaceSelectionWith(Node::create(NodeType::HardBreak), InsertedMarks::None);
            if (!kept.isEmpty())
                tr.setStoredMarks(kept);
            dispatch(std::move(tr));
        }
        return true;
    };
}

Command createParagraphNear() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        int side;
        if (selection.kind() == Selection::Kind::Gap) {
            side = selection.head();
        } else if (auto node = selection.selectedNode(); node && node->isBlock()) {
            const ResolvedPos from = selection.resolvedFrom();
            // A selected block that is the first child of its parent gets the paragraph before it;
            // any other block gets it after. For example, a size-1 image at position 10 that is
            // not first gives side 11, and the cursor lands at 12, inside the new paragraph.
            const bool first = from.index() == 0;
            side = first ? selection.from() : selection.to();
        } else {
            return false;
        }
        const ResolvedPos at = state.doc().resolve(side);
        if (!at.parent().canReplaceWith(at.index(), at.index(), NodeType::Paragraph))
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            tr.insert(side, Fragment::from(Node::create(NodeType::Paragraph)));
            tr.setSelection(Selection::cursor(tr.doc(), side + 1));
            dispatch(std::move(tr));
        }
        return true;
    };
}

Command liftEmptyBlock() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = textCursor(state);
        // Only an empty text block at depth 2 or more qualifies, so that there is a container to
        // lift it out of. A block directly in the document has none.
        if (!cursor || cursor->parent().content().size() != 0 || cursor->depth() < 2)
            return false;
        const NodeRange range = rangeOfBlock(*cursor);
        const auto target = liftTarget(range);
        if (!target)
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            tr.lift(range, *target);
            dispatch(std::move(tr));
        }
        return true;
    };
}

Command splitBlockKeepingMarks() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        if (selection.kind() != Selection::Kind::Text && selection.kind() != Selection::Kind::All)
            return false;
        const ResolvedPos from = selection.resolvedFrom();
        const ResolvedPos to = selection.resolvedTo();
        if (!from.parent().isTextblock() && selection.kind() != Selection::Kind::All)
            return false;
        // Taken from the selection before anything is deleted, as are the marks to keep.
        const bool atStart = from.parentOffset() == 0;
        const MarkSet kept = removeMarkTypeFromSet(marksForTyping(state), MarkType::Link);

        Transaction tr = state.tr();
        // Deleting first means the split happens where the selection started, in the document that
        // the deletion leaves.
        if (!selection.empty())
            tr.deleteSelection();
        const ResolvedPos pos = tr.doc().resolve(tr.selection().from());
        if (!pos.parent().isTextblock() || pos.depth() == 0)
            return false;
        const bool atEnd = pos.parentOffset() == pos.parent().content().size();
        const auto defaultType =
            pos.node(pos.depth() - 1).contentMatchAt(pos.indexAfter(pos.depth() - 1)).defaultType();
        std::vector<std::optional<NodeSpec>> types;
        // A split at the block's end names the default type for the new block, so Enter at the end
        // of a heading starts a paragraph.
        if (atEnd && defaultType)
            types.push_back(NodeSpec{*defaultType});
        bool splits = canSplit(tr.doc(), pos.pos(), 1, types);
        // Away from the end, the split first tries to keep the block's own type, then falls back
        // to the default type.
        if (!splits && types.empty() && defaultType) {
            types.push_back(NodeSpec{*defaultType});
            splits = canSplit(tr.doc(), pos.pos(), 1, types);
        }
        if (!splits)
            return false;
        tr.split(pos.pos(), 1, types);
        // Enter at the very start of a heading leaves a paragraph above it, not a heading.
        if (!atEnd && pos.parentOffset() == 0 && defaultType &&
            pos.parent().type() != *defaultType) {
            // pos was resolved after the deletion, so only the split step, the last one, stands
            // between pos.before() and the current document. The empty block that the split leaves
            // lies at that mapped position.
            const int first = tr.mapping().slice(int(tr.steps().size()) - 1).map(pos.before());
            const ResolvedPos firstPos = tr.doc().resolve(first);
            if (firstPos.parent().canReplaceWith(firstPos.index(), firstPos.index() + 1,
                                                 *defaultType))
                tr.setNodeMarkup(first, *defaultType, {});
        }
        if (!atStart && !kept.isEmpty())
            tr.ensureMarks(kept);
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command clearToParagraph() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = cursorAtBlockEdge(state, BlockEdge::Start);
        // Applies only to an empty block that is not a paragraph, with the cursor at the first
        // place a selection can stand in the document.
        if (!cursor || cursor->parent().content().size() != 0 ||
            cursor->parent().type() == NodeType::Paragraph ||
            Selection::atStart(state.doc()).from() != cursor->pos())
            return false;
        return setParagraph()(state, dispatch);
    };
}

} // namespace zorel::editor::commands
