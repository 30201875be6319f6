/*
 * Builds the list commands: each returned Command reads the selection, builds a Transaction and
 * returns whether it applies, handing the transaction to dispatch (directly or through
 * dispatchIfChanged) only when a dispatch callback is given. The helpers in the anonymous
 * namespace do the structural work. liftItems chooses between moving items into an outer list and
 * lifting their content out of a top-level list, joinNeighbourLists merges same-type lists after
 * toggleList, and moveEmptyItemUp handles Enter in an empty trailing block of a sublist. Positions
 * taken before a step are mapped through tr.mapping() or re-resolved from tr.doc() before later
 * steps use them.
 */
#include "editor/commands/list_commands.h"

#include "editor/commands/command_support.h"

namespace zorel::editor::commands {

namespace {

bool isList(const Node& node) {
    return isListType(node.type());
}

// Only direct children are checked, so a list nested deeper inside a child block does not count.
bool holdsSublist(const Node& item) {
    for (const Node& child : item.content())
        if (isList(child))
            return true;
    return false;
}

// The list items that hold the selection, as a range in their list.
std::optional<NodeRange> selectedItems(const ResolvedPos& from, const ResolvedPos& to) {
    // The predicate accepts only a list whose first child is a list item, so the range's parent is
    // that list and its indices count items; none when the selection is not inside such a list.
    return from.blockRange(to, [](const Node& node) {
        return isList(node) && node.firstChild().type() == NodeType::ListItem;
    });
}

// Where the text of the last text block inside `node` (which starts at nodePos) ends.
std::optional<int> endOfLastTextblock(const Node& node, int nodePos) {
    const Node* current = &node;
    int pos = nodePos;
    // Descends through last children, moving pos from before the current node to before its last
    // child. That is one opening token plus all earlier children, which equals nodeSize -
    // lastChild.nodeSize - 1. Example: an item at 20 of size 10 whose last paragraph has size 4
    // moves pos to 25.
    while (!current->isTextblock()) {
        // A leaf or an empty container holds no text block to reach, so the caller gets none and
        // the command does not apply.
        if (current->isLeaf() || current->childCount() == 0)
            return std::nullopt;
        pos += current->nodeSize() - current->lastChild().nodeSize() - 1;
        current = &current->lastChild();
    }
    // This is the position just before the text block's closing token. Example: a paragraph at 25
    // of size 4 ends its text at 28.
    return pos + current->nodeSize() - 1;
}

// An empty list of the same type with default attributes; it serves only as the frame inside the
// slices of ReplaceAroundStep.
Node emptyListLike(const Node& list) {
    return Node::create(list.type(), nodeAttrs(list.type()));
}

// Joins the list at listPos with lists of the same type directly before and after it.
void joinNeighbourLists(Transaction& tr, int listPos, NodeType type) {
    const ResolvedPos at = tr.doc().resolve(listPos);
    // After joining, the merged list begins where the list before it began. Example: a list of
    // size 12 before a list at 12 makes the merged list start at 0.
    if (auto before = at.nodeBefore();
        before && before->type() == type && canJoin(tr.doc(), listPos)) {
        tr.join(listPos);
        listPos -= before->nodeSize();
    }
    const Node* list = tr.doc().nodeAt(listPos);
    // nodeAt may find nothing at the adjusted position; then the following list is not joined.
    if (!list)
        return;
    // The position right after the (possibly merged) list, where a following list of the same type
    // would start.
    const int after = listPos + list->nodeSize();
    const ResolvedPos end = tr.doc().resolve(after);
    if (auto next = end.nodeAfter(); next && next->type() == type && canJoin(tr.doc(), after))
        tr.join(after);
}

bool liftToOuterList(Transaction& tr, NodeRange range) {
    const int end = range.end();
    const int endOfList = range.to().end(range.depth());
    // The step needs items after the lifted ones (end < endOfList); otherwise the range is lifted
    // as it stands.
    if (end < endOfList) {
        // The items after the lifted ones stay below the last of them, as its sublist.
        const Node item =
            Node::create(NodeType::ListItem, {}, Fragment::from(emptyListLike(range.parent())));
        tr.step(std::make_shared<ReplaceAroundStep>(end - 1, endOfList, end, endOfList,
                                                    Slice(Fragment::from(item), 1, 0), 1,
                                                    Replacing::Structure));
        // Positions before end - 1 are untouched by the step, so the start is reused. The range is
        // rebuilt from the new document with the same depth so that the lift sees the changed
        // list.
        range = NodeRange(tr.doc().resolve(range.from().pos()), tr.doc().resolve(endOfList),
                          range.depth());
    }
    // None when the range cannot leave its parent. The transaction may already hold the step
    // above, but callers do not dispatch when false is returned.
    const auto target = liftTarget(range);
    if (!target)
        return false;
    tr.lift(range, *target);
    return true;
}

bool liftOutOfList(Transaction& tr, const NodeRange& range) {
    const Node list = range.parent();
    std::vector<int> itemPositions;
    int pos = range.start();
    // Item start positions are recorded from the unmodified list first. Example: two items of size
    // 4 starting at 10 give 10 and 14.
    for (int i = range.startIndex(); i < range.endIndex(); ++i) {
        itemPositions.push_back(pos);
        pos += list.child(i).nodeSize();
    }
    bool lifted = false;
    // Items are lifted last to first, and each recorded position is mapped through the steps made
    // so far. Nodes that are no longer a list item there are skipped.
    for (auto it = itemPositions.rbegin(); it != itemPositions.rend(); ++it) {
        const int itemPos = tr.mapping().map(*it);
        const Node* item = tr.doc().nodeAt(itemPos);
        if (!item || item->type() != NodeType::ListItem)
            continue;
        // The range covers the item's children, from just after its opening token to just before
        // its closing token, at the depth of those children.
        const NodeRange content(tr.doc().resolve(itemPos + 1),
                                tr.doc().resolve(itemPos + item->nodeSize() - 1),
                                tr.doc().resolve(itemPos + 1).depth());
        if (auto target = liftTarget(content)) {
            tr.lift(content, *target);
            lifted = true;
        }
    }
    // True when at least one item was lifted; items without a lift target stay where they are.
    return lifted;
}

bool liftItems(Transaction& tr, const NodeRange& range) {
    const ResolvedPos& from = range.from();
    // When the list's parent is a list item the list is nested, so the items move into the outer
    // list; otherwise their content leaves the list.
    if (range.depth() > 0 && from.node(range.depth() - 1).type() == NodeType::ListItem)
        return liftToOuterList(tr, range);
    return liftOutOfList(tr, range);
}

void lineFeedsToBreaks(Transaction& tr, int blockStart) {
    const Node block = tr.doc().resolve(blockStart).parent();
    // Plain-text blocks keep their line feeds, and non-text blocks have nothing to convert.
    if (!block.isTextblock() || isPlainTextBlockType(block.type()))
        return;
    const QString text = block.textContent();
    // Runs from the last character backwards, so replacements never shift the offsets still to be
    // visited. blockStart + i addresses character i because blockStart is the start of the block's
    // content, where the split leaves the cursor.
    for (int i = int(text.size()) - 1; i >= 0; --i)
        if (text[i] == u'\n')
            tr.replaceWith(blockStart + i, blockStart + i + 1,
                           Fragment::from(Node::create(NodeType::HardBreak)));
}

// The empty last block of a sublist's last item becomes a new item after its parent item.
bool moveEmptyItemUp(const ResolvedPos& cursor, Transaction& tr) {
    // The cursor is inside a block of the item, so the item is one level up, its list two, and the
    // outer item three.
    const int itemDepth = cursor.depth() - 1;
    const int listDepth = itemDepth - 1;
    const int outerItemDepth = itemDepth - 2;
    if (outerItemDepth < 1 || cursor.node(outerItemDepth).type() != NodeType::ListItem)
        return false;
    const Node& list = cursor.node(listDepth);
    // Only the last item of a sublist moves up; the command does not apply to an empty block in an
    // earlier item.
    if (cursor.index(listDepth) != list.childCount() - 1)
        return false;
    const Node& item = cursor.node(itemDepth);
    int from = cursor.before();
    int to = cursor.after();
    // When the item holds only the empty block, the whole item is deleted, or the whole sublist
    // when it has no other item. Otherwise only the empty block goes.
    if (item.childCount() == 1) {
        const int depth = list.childCount() == 1 ? listDepth : itemDepth;
        from = cursor.before(depth);
        to = cursor.after(depth);
    }
    const int outerEnd = cursor.after(outerItemDepth);
    tr.deleteRange(from, to);
    // outerEnd was taken before the deletion, so it is mapped to find the position right after the
    // outer item.
    const int insertAt = tr.mapping().map(outerEnd);
    tr.insert(insertAt, Fragment::from(*Node::createAndFill(NodeType::ListItem)));
    // The offset of 2 steps past the new item's opening token and its first child's opening token,
    // into that child's content. Example: an item inserted at 40 gives a cursor at 42.
    tr.setSelection(Selection::cursor(tr.doc(), insertAt + 2));
    return true;
}

} // namespace

Command toggleList(NodeType listType) {
    return [listType](const EditorState& state, const Dispatch& dispatch) {
        const ResolvedPos from = state.selection().resolvedFrom();
        const ResolvedPos to = state.selection().resolvedTo();
        const auto range = from.blockRange(to);
        if (!range)
            return false;
        std::optional<int> listDepth;
        // Finds the innermost list around the selection's start.
        for (int d = from.depth(); d > 0 && !listDepth; --d)
            if (isList(from.node(d)))
                listDepth = d;
        Transaction tr = state.tr();
        // The existing list is acted on only when the range's parent is that list (depth
        // difference 0, items selected) or one of its items (difference 1). Otherwise the blocks
        // are wrapped in a new list.
        if (listDepth && range->depth() - *listDepth <= 1 && range->depth() >= *listDepth) {
            const Node& list = from.node(*listDepth);
            if (list.type() == listType)
                return liftListItem()(state, dispatch);
            // The list's current items must be valid content for the new type, or the type is not
            // changed.
            if (!Node::validContent(listType, list.content()))
                return false;
            const int listPos = from.before(*listDepth);
            tr.setNodeMarkup(listPos, listType, nodeAttrs(listType));
            joinNeighbourLists(tr, listPos, listType);
        } else {
            const auto wrapping = findWrapping(*range, listType, nodeAttrs(listType));
            if (!wrapping)
                return false;
            tr.wrap(*range, *wrapping);
            // The wrapper opens at range->start(), so the new list begins there.
            joinNeighbourLists(tr, range->start(), listType);
        }
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command splitListItem() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        if (selection.kind() != Selection::Kind::Text)
            return false;
        const ResolvedPos from = selection.resolvedFrom();
        const ResolvedPos to = selection.resolvedTo();
        if (from.depth() < 2 || !from.sameParent(to) || !from.parent().isTextblock())
            return false;
        const int itemDepth = from.depth() - 1;
        const Node& item = from.node(itemDepth);
        if (item.type() != NodeType::ListItem)
            return false;
        Transaction tr = state.tr();
        // The block is empty and last in its item: it is not split, and moveEmptyItemUp decides
        // instead.
        if (from.parent().content().size() == 0 &&
            item.childCount() == from.indexAfter(itemDepth)) {
            if (!moveEmptyItemUp(from, tr))
                return false;
            if (dispatch)
                dispatch(std::move(tr));
            return true;
        }
        // atEnd compares against the block's end before any deletion. A selection reaching the end
        // counts as a split at the end.
        const bool atStart = from.parentOffset() == 0;
        const bool atEnd = to.pos() == from.end();
        const bool fromCode = from.parent().type() != NodeType::Paragraph;
        // The typing marks without any link, to be carried into the new item.
        const MarkSet kept = removeMarkTypeFromSet(marksForTyping(state), MarkType::Link);
        // Types for the new item and its first block; copies of the current ones otherwise.
        std::vector<std::optional<NodeSpec>> types;
        if (atEnd || fromCode)
            types = {NodeSpec{NodeType::ListItem}, NodeSpec{NodeType::Paragraph}};
        if (!selection.empty())
            tr.deleteRange(from.pos(), to.pos());
        // Depth 2 splits both the text block and its item. The check runs on the document after
        // the selection is deleted, and a failure drops the transaction.
        if (!canSplit(tr.doc(), from.pos(), 2, types))
            return false;
        tr.split(from.pos(), 2, types);
        // Only text after the cursor moves into the new paragraph, so line feeds need converting
        // only when the split was not at the end of the code block.
        if (fromCode && !atEnd)
            lineFeedsToBreaks(tr, tr.selection().from());
        // At the start of the block nothing precedes the cursor, and blocks other than paragraphs
        // do not get the marks.
        if (!atStart && !kept.isEmpty() && !fromCode)
            tr.ensureMarks(kept);
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command sinkListItem() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        const auto range =
            selectedItems(state.selection().resolvedFrom(), state.selection().resolvedTo());
        // The first item has no item before it to sink into.
        if (!range || range->startIndex() == 0)
            return false;
        const Node& list = range->parent();
        const Node& before = list.child(range->startIndex() - 1);
        if (before.type() != NodeType::ListItem)
            return false;
        // Only the checks run without dispatch; the transaction is built only when it will be
        // sent.
        if (dispatch) {
            // When the item before already ends with a list of the same type, the selected items
            // join that sublist.
            const bool intoSublist = before.lastChild().type() == list.type();
            const int start = range->start();
            const int end = range->end();
            Transaction tr = state.tr();
            if (intoSublist) {
                // Move the items in front of the closing tokens of that sublist and its item.
                const Node closing =
                    Node::create(NodeType::ListItem, {}, Fragment::from(emptyListLike(list)));
                tr.step(std::make_shared<ReplaceAroundStep>(start - 2, end, start, end,
                                                            Slice(Fragment::from(closing), 2, 0), 0,
                                                            Replacing::Structure));
            } else {
                const Node opening =
                    Node::create(NodeType::ListItem, {}, Fragment::from(emptyListLike(list)));
                // start - 1 is just before the previous item's closing token. The slice opens a
                // new list there and re-creates the item's closing token after the moved items.
                tr.step(std::make_shared<ReplaceAroundStep>(start - 1, end, start, end,
                                                            Slice(Fragment::from(opening), 1, 0), 1,
                                                            Replacing::Structure));
            }
            dispatch(std::move(tr));
        }
        return true;
    };
}

Command liftListItem() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        const auto range =
            selectedItems(state.selection().resolvedFrom(), state.selection().resolvedTo());
        if (!range)
            return false;
        Transaction tr = state.tr();
        if (!liftItems(tr, *range))
            return false;
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command backspaceInList() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = cursorAtBlockEdge(state, BlockEdge::Start);
        // The cursor is at the start of a text block, so at least one ancestor is needed for a
        // container.
        if (!cursor || cursor->depth() < 1)
            return false;
        const int containerDepth = cursor->depth() - 1;
        const int index = cursor->index(containerDepth);
        Transaction tr = state.tr();

        // The block is not first in its container: only a list right before it is handled.
        if (index > 0) {
            const Node& previous = cursor->node(containerDepth).child(index - 1);
            if (isList(previous)) {
                // The list ends where this block begins. Example: a block at 30 after a list of
                // size 12 puts the list at 18.
                const int listPos = cursor->before() - previous.nodeSize();
                const auto textEnd = endOfLastTextblock(previous, listPos);
                if (!textEnd)
                    return false;
                // Deleting from the end of the list's last text to the cursor removes the tokens
                // between them, so this block's text joins that text block.
                tr.deleteRange(*textEnd, cursor->pos());
                return dispatchIfChanged(tr, dispatch);
            }
            return false;
        }
        // The first block of a list item.
        if (containerDepth < 2 || cursor->node(containerDepth).type() != NodeType::ListItem)
            return false;
        const int listDepth = containerDepth - 1;
        const int itemIndex = cursor->index(listDepth);
        if (itemIndex > 0) {
            const Node& previousItem = cursor->node(listDepth).child(itemIndex - 1);
            // An item before it without a sublist receives this block's text. With a sublist, or
            // for the first item, the item is lifted instead.
            if (!holdsSublist(previousItem)) {
                const auto textEnd = endOfLastTextblock(
                    previousItem, cursor->before(containerDepth) - previousItem.nodeSize());
                if (!textEnd)
                    return false;
                tr.deleteRange(*textEnd, cursor->pos());
                return dispatchIfChanged(tr, dispatch);
            }
        }
        // A range from the cursor to itself at list depth covers just the item holding the cursor.
        const NodeRange items(*cursor, *cursor, listDepth);
        if (!liftItems(tr, items))
            return false;
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command deleteInList() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = cursorAtBlockEdge(state, BlockEdge::End);
        if (!cursor)
            return false;
        std::optional<int> itemDepth;
        // Walks up to the nearest item; every ancestor on the way must have the cursor in its last
        // child, so the cursor is at the very end of the item.
        for (int d = cursor->depth() - 1; d > 0; --d) {
            if (cursor->node(d).type() == NodeType::ListItem) {
                itemDepth = d;
                break;
            }
            if (cursor->indexAfter(d) != cursor->node(d).childCount())
                return false;
        }
        if (!itemDepth || cursor->indexAfter(*itemDepth) != cursor->node(*itemDepth).childCount())
            return false;
        const int listDepth = *itemDepth - 1;
        // There must be another item after this one in the same list.
        if (cursor->indexAfter(listDepth) >= cursor->node(listDepth).childCount())
            return false;
        // The first place for a text cursor after this item, which is where the next item's text
        // begins.
        const auto next = Selection::findFrom(state.doc().resolve(cursor->after(*itemDepth)), 1,
                                              Selection::Target::Text);
        if (!next)
            return false;
        Transaction tr = state.tr();
        // Deleting from the cursor up to that place removes the tokens in between, joining the
        // next item's first block into this one.
        tr.deleteRange(cursor->pos(), next->from());
        return dispatchIfChanged(tr, dispatch);
    };
}

} // namespace zorel::editor::commands
