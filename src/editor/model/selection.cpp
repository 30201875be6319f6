/*
 * Builds selections and keeps them pointing at places a user can stand. The constructors pull text
 * ends into text. findFrom and near search outward from a position for text or a selectable node,
 * and atStart and atEnd do the same from the document's edges. map carries a selection through a
 * mapping and falls back to near when its target is gone. replace and replaceWith edit the
 * selected range, then place the cursor after the last step they added. findSelectionIn is the
 * recursive walker that all of these searches share.
 */
#include "editor/model/selection.h"

#include "editor/model/transaction.h"

namespace zorel::editor {

namespace {

// Walks the children of node from index in direction dir, where pos is the boundary at that index:
// before the child when going forward, after it when going back. It returns a cursor in the first
// node with inline content, or, with Target::Any, a node selection on the first selectable atom.
std::optional<Selection> findSelectionIn(const Node& doc, const Node& node, int pos, int index,
                                         int dir, Selection::Target target) {
    if (node.inlineContent())
        return Selection::cursor(doc, pos);
    // Going backward the first child looked at is the one before index. For example, with index 2
    // and dir -1 the walk starts at child 1.
    for (int i = index - (dir > 0 ? 0 : 1); dir > 0 ? i < node.childCount() : i >= 0; i += dir) {
        const Node& child = node.child(i);
        if (!child.isAtom()) {
            // Stepping into a child crosses its one-position opening token (or closing token when
            // going back), hence pos + dir. A backward search starts after the child's last child.
            if (auto inner = findSelectionIn(doc, child, pos + dir,
                                             dir < 0 ? child.childCount() : 0, dir, target))
                return inner;
        } else if (target == Selection::Target::Any && isSelectableType(child.type())) {
            // A node selection is addressed by the position before the node; going backward pos is
            // after it, so the node's size is subtracted.
            return Selection::node(doc, pos - (dir < 0 ? child.nodeSize() : 0));
        }
        // Every child is skipped whole whatever its kind, so pos stays on a child boundary.
        pos += child.nodeSize() * dir;
    }
    return std::nullopt;
}

// Whether nothing but closed blocks stands between the position and the text before it
// (or after it, with dir > 0): then a gap cursor is the only way to get there.
bool closedSide(const ResolvedPos& pos, int dir) {
    // Looks at the innermost depth first; a depth with no neighbour on that side defers to its
    // parent.
    for (int d = pos.depth(); d >= 0; --d) {
        const int index = dir < 0 ? pos.index(d) : pos.indexAfter(d);
        const Node& parent = pos.node(d);
        if (dir < 0 ? index == 0 : index == parent.childCount())
            continue;
        // Follows the edge of the neighbour nearest the position down until it meets text content
        // (open side) or an empty non-text node or an atom (closed side).
        for (const Node* next = &parent.child(dir < 0 ? index - 1 : index);;
             next = &next->child(dir < 0 ? next->childCount() - 1 : 0)) {
            if ((next->childCount() == 0 && !next->inlineContent()) || next->isAtom())
                return true;
            if (next->inlineContent())
                return false;
        }
    }
    // Running out of depths, with only document edges on that side, counts as closed.
    return true;
}

} // namespace

// Each end that is not in text moves inward to text: the head toward the anchor first, the anchor
// toward the head. If the head finds no text at all it falls back to near, which may yield a node
// or whole-document selection. Example: anchor 10, head 3 gives bias 1; the head searches forward
// and the anchor backward.
Selection Selection::text(const Node& doc, int anchor, int head) {
    ResolvedPos rAnchor = doc.resolve(anchor);
    ResolvedPos rHead = doc.resolve(head);
    const int dPos = anchor - head;
    const int bias = dPos >= 0 ? 1 : -1;
    if (!rHead.parent().inlineContent()) {
        auto found = findFrom(rHead, bias, Target::Text);
        if (!found)
            found = findFrom(rHead, -bias, Target::Text);
        if (!found)
            return near(rHead, bias);
        rHead = doc.resolve(found->head());
    }
    if (!rAnchor.parent().inlineContent()) {
        // A collapsed selection keeps the anchor on the moved head so it stays a cursor.
        if (dPos == 0) {
            rAnchor = rHead;
        } else {
            auto found = findFrom(rAnchor, -bias, Target::Text);
            if (!found)
                found = findFrom(rAnchor, bias, Target::Text);
            rAnchor = found ? doc.resolve(found->anchor()) : rHead;
            // If the anchor lands on the other side of the head, the direction would flip, so the
            // selection collapses onto the head instead.
            if ((rAnchor.pos() < rHead.pos()) != (dPos < 0))
                rAnchor = rHead;
        }
    }
    return Selection(Kind::Text, doc, rAnchor.pos(), rHead.pos());
}

// Anchor and head both hold the position before the node; to() adds the node's size. Selectability
// is not checked here.
Selection Selection::node(const Node& doc, int pos) {
    return Selection(Kind::Node, doc, pos, pos);
}

Selection Selection::all(const Node& doc) {
    return Selection(Kind::All, doc, 0, doc.content().size());
}

Selection Selection::gap(const Node& doc, int pos) {
    return Selection(Kind::Gap, doc, pos, pos);
}

// With no node at the anchor the node selection ends where it starts.
int Selection::to() const {
    if (m_kind == Kind::Node) {
        const Node* node = m_doc.nodeAt(m_anchor);
        return m_anchor + (node ? node->nodeSize() : 0);
    }
    return std::max(m_anchor, m_head);
}

std::optional<ResolvedPos> Selection::cursorPos() const {
    if (m_kind != Kind::Text || m_anchor != m_head)
        return std::nullopt;
    return m_doc.resolve(m_head);
}

std::optional<Node> Selection::selectedNode() const {
    if (m_kind != Kind::Node)
        return std::nullopt;
    const Node* node = m_doc.nodeAt(m_anchor);
    return node ? std::optional<Node>(*node) : std::nullopt;
}

// Inside text the position itself is the answer. Otherwise the parent is searched from the
// position, then each ancestor from just past the child holding the position, so no subtree is
// searched twice.
std::optional<Selection> Selection::findFrom(const ResolvedPos& pos, int dir, Target target) {
    const Node& doc = pos.doc();
    if (pos.parent().inlineContent())
        return cursor(doc, pos.pos());
    if (auto inner = findSelectionIn(doc, pos.parent(), pos.pos(), pos.index(), dir, target))
        return inner;
    for (int depth = pos.depth() - 1; depth >= 0; --depth) {
        // Backward, the search starts at the boundary before the ancestor's child at depth + 1;
        // forward, after it at the next index.
        auto found = dir < 0 ? findSelectionIn(doc, pos.node(depth), pos.before(depth + 1),
                                               pos.index(depth), dir, target)
                             : findSelectionIn(doc, pos.node(depth), pos.after(depth + 1),
                                               pos.index(depth) + 1, dir, target);
        if (found)
            return found;
    }
    return std::nullopt;
}

Selection Selection::near(const ResolvedPos& pos, int bias) {
    if (auto found = findFrom(pos, bias))
        return *found;
    if (auto found = findFrom(pos, -bias))
        return *found;
    // Nothing in the document can hold a text cursor or a node selection, so everything is
    // selected.
    return all(pos.doc());
}

Selection Selection::atStart(const Node& doc) {
    auto found = findSelectionIn(doc, doc, 0, 0, 1, Target::Any);
    return found ? *found : all(doc);
}

Selection Selection::atEnd(const Node& doc) {
    auto found = findSelectionIn(doc, doc, doc.content().size(), doc.childCount(), -1, Target::Any);
    return found ? *found : all(doc);
}

// A gap cursor is allowed only between blocks, with closed sides both ways, where the content
// rule's default child at that index is a text block, so typing there has a block to create.
bool Selection::isValidGap(const ResolvedPos& pos) {
    const Node& parent = pos.parent();
    if (parent.inlineContent() || !closedSide(pos, -1) || !closedSide(pos, 1))
        return false;
    const auto defaultType = parent.contentMatchAt(pos.index()).defaultType();
    return defaultType && isTextblockType(*defaultType);
}

Selection Selection::map(const Node& doc, const Mapping& mapping) const {
    switch (m_kind) {
    case Kind::All:
        return all(doc);
    case Kind::Node: {
        const MapResult mapped = mapping.mapResult(m_anchor);
        const ResolvedPos rPos = doc.resolve(mapped.pos);
        if (mapped.deleted || !rPos.nodeAfter() || !isSelectableType(rPos.nodeAfter()->type()))
            return near(rPos);
        return node(doc, mapped.pos);
    }
    case Kind::Gap: {
        const ResolvedPos rPos = doc.resolve(mapping.map(m_head));
        return isValidGap(rPos) ? gap(doc, rPos.pos()) : near(rPos);
    }
    case Kind::Text:
        break;
    }
    // A text selection whose head left text is rebuilt with near; an anchor that left text
    // collapses onto the head.
    const ResolvedPos rHead = doc.resolve(mapping.map(m_head));
    if (!rHead.parent().inlineContent())
        return near(rHead);
    const ResolvedPos rAnchor = doc.resolve(mapping.map(m_anchor));
    return Selection(Kind::Text, doc,
                     rAnchor.parent().inlineContent() ? rAnchor.pos() : rHead.pos(), rHead.pos());
}

namespace {

// Only acts if the replace added steps and the last is a replace step. The new end of that step's
// first changed range becomes the target; bias -1 keeps the cursor inside inserted inline content.
void selectionToInsertionEnd(Transaction& tr, size_t startLength, int bias) {
    if (tr.steps().size() <= startLength)
        return;
    const StepPtr& step = tr.steps().back();
    if (!dynamic_cast<const ReplaceStep*>(step.get()) &&
        !dynamic_cast<const ReplaceAroundStep*>(step.get()))
        return;
    std::optional<int> end;
    tr.mapping().maps().back().forEach([&](int, int, int, int newTo) {
        if (!end)
            end = newTo;
    });
    if (end)
        tr.setSelection(Selection::near(tr.doc().resolve(*end), bias));
}

} // namespace

// Follows the slice's open end down to the last node at its deepest open level. If that node is
// inline, or missing under an open text block, the cursor is biased backward to stay at the end of
// the inserted text; otherwise it is biased forward.
void Selection::replace(Transaction& tr, const Slice& content) const {
    std::optional<Node> lastNode = content.content().childCount()
                                       ? std::optional<Node>(content.content().lastChild())
                                       : std::nullopt;
    std::optional<Node> lastParent;
    for (int i = 0; i < content.openEnd() && lastNode; ++i) {
        lastParent = lastNode;
        lastNode =
            lastNode->childCount() ? std::optional<Node>(lastNode->lastChild()) : std::nullopt;
    }
    // The step count is taken before the replace so that only the steps it adds are looked at.
    const size_t mapFrom = tr.steps().size();
    tr.replaceRange(from(), to(), content);
    const bool inlineEnd =
        lastNode ? lastNode->isInline() : (lastParent && lastParent->isTextblock());
    selectionToInsertionEnd(tr, mapFrom, inlineEnd ? -1 : 1);
}

void Selection::replaceWith(Transaction& tr, const Node& node) const {
    const size_t mapFrom = tr.steps().size();
    tr.replaceRangeWith(from(), to(), node);
    selectionToInsertionEnd(tr, mapFrom, 1);
}

} // namespace zorel::editor
