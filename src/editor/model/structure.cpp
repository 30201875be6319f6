// Structural transforms: lifting, wrapping, retyping, splitting and joining blocks.
#include "editor/model/transform.h"

#include <stdexcept>

namespace zorel::editor {

namespace {

// True when `node` keeps valid content after losing its children from `start` onward, and also
// after losing those before `end`. Both checks use canReplace with no replacement content.
bool canCut(const Node& node, int start, int end) {
    return (start == 0 || node.canReplace(start, node.childCount())) &&
           (end == node.childCount() || node.canReplace(0, end));
}

// Finds the types that must wrap a `type` node for it to fit at the range's start. It then checks
// that the parent accepts the outermost of them, or `type` itself when none are needed, in place
// of all the range's children. The list runs outermost first and may be empty.
std::optional<std::vector<NodeType>> findWrappingOutside(const NodeRange& range, NodeType type) {
    const Node& parent = range.parent();
    auto around = parent.contentMatchAt(range.startIndex()).findWrapping(type);
    if (!around)
        return std::nullopt;
    const NodeType outer = around->empty() ? type : around->front();
    return parent.canReplaceWith(range.startIndex(), range.endIndex(), outer) ? around
                                                                              : std::nullopt;
}

// Finds the types needed inside a `type` node to hold the range's first child. It then checks that
// every child of the range, in order, fits the innermost of them and ends there validly.
std::optional<std::vector<NodeType>> findWrappingInside(const NodeRange& range, NodeType type) {
    const Node& parent = range.parent();
    const Node& inner = parent.child(range.startIndex());
    auto inside = ContentMatch::start(type).findWrapping(inner.type());
    if (!inside)
        return std::nullopt;
    const NodeType lastType = inside->empty() ? type : inside->back();
    std::optional<ContentMatch> innerMatch = ContentMatch::start(lastType);
    for (int i = range.startIndex(); innerMatch && i < range.endIndex(); ++i)
        innerMatch = innerMatch->matchType(parent.child(i).type());
    if (!innerMatch || !innerMatch->validEnd())
        return std::nullopt;
    return inside;
}

bool canChangeType(const Node& doc, int pos, NodeType type) {
    const ResolvedPos rPos = doc.resolve(pos);
    const int index = rPos.index();
    return rPos.parent().canReplaceWith(index, index + 1, type);
}

bool joinable(const std::optional<Node>& a, const std::optional<Node>& b) {
    return a && b && !a->isLeaf() && a->canAppend(*b);
}

} // namespace

// Walks outward from the range's depth. It returns the first shallower depth whose node accepts
// the range's children in place of its own children between from.index(d) and to.indexAfter(d). It
// gives none at the root, or where the siblings around that span cannot be cut off validly.
std::optional<int> liftTarget(const NodeRange& range) {
    const Node& parent = range.parent();
    const Fragment content = parent.content().cutByIndex(range.startIndex(), range.endIndex());
    for (int depth = range.depth();; --depth) {
        const Node& node = range.from().node(depth);
        const int index = range.from().index(depth);
        const int endIndex = range.to().indexAfter(depth);
        // The range's own depth is never a target; its pass only runs the canCut check.
        if (depth < range.depth() && node.canReplace(index, endIndex, content))
            return depth;
        if (depth == 0 || !canCut(node, index, endIndex))
            break;
    }
    return std::nullopt;
}

std::optional<std::vector<NodeSpec>> findWrapping(const NodeRange& range, NodeType type,
                                                  const Attrs& attrs) {
    auto around = findWrappingOutside(range, type);
    if (!around)
        return std::nullopt;
    auto inner = findWrappingInside(range, type);
    if (!inner)
        return std::nullopt;
    std::vector<NodeSpec> result;
    for (NodeType t : *around)
        result.push_back({t, {}});
    result.push_back({type, attrs});
    for (NodeType t : *inner)
        result.push_back({t, {}});
    return result;
}

// typesAfter[0] gives the type of the outermost new node, and later entries give deeper ones. A
// missing entry reuses the type of the node being split.
bool canSplit(const Node& doc, int pos, int depth,
              const std::vector<std::optional<NodeSpec>>& typesAfter) {
    const ResolvedPos rPos = doc.resolve(pos);
    // base is the depth that receives the new sibling. For example, a position at depth 3 split
    // with depth 2 gives base 1. A negative base means there are too few ancestors.
    const int base = rPos.depth() - depth;
    auto typeAfter = [&](int i) -> std::optional<NodeSpec> {
        return i >= 0 && i < int(typesAfter.size()) ? typesAfter[size_t(i)] : std::nullopt;
    };
    const auto innerSpec = typeAfter(int(typesAfter.size()) - 1);
    const NodeType innerType = innerSpec ? innerSpec->type : rPos.parent().type();
    if (base < 0 || !rPos.parent().canReplace(rPos.index(), rPos.parent().childCount()) ||
        !Node::validContent(innerType, rPos.parent().content().cutByIndex(
                                           rPos.index(), rPos.parent().childCount())))
        return false;
    // At each middle level, the children from the split child on become the new node's content.
    // Their first child is retyped when the deeper level got a new type. The node must be able to
    // lose those children, and the new type must accept them.
    for (int d = rPos.depth() - 1, i = depth - 2; d > base; --d, --i) {
        const Node& node = rPos.node(d);
        const int index = rPos.index(d);
        Fragment rest = node.content().cutByIndex(index, node.childCount());
        if (auto overrideChild = typeAfter(i + 1))
            rest = rest.replaceChild(0, Node::create(overrideChild->type, overrideChild->attrs));
        const auto after = typeAfter(i);
        const NodeType afterType = after ? after->type : node.type();
        if (!node.canReplace(index + 1, node.childCount()) || !Node::validContent(afterType, rest))
            return false;
    }
    const int index = rPos.indexAfter(base);
    const auto baseType = typeAfter(0);
    return rPos.node(base).canReplaceWith(index, index,
                                          baseType ? baseType->type : rPos.node(base + 1).type());
}

bool canJoin(const Node& doc, int pos) {
    const ResolvedPos rPos = doc.resolve(pos);
    const int index = rPos.index();
    return joinable(rPos.nodeBefore(), rPos.nodeAfter()) &&
           rPos.parent().canReplace(index, index + 1);
}

// Looks outward from `pos` for two adjacent nodes that can be joined. At pos's own depth these are
// the nodes on either side of pos. Above that, the ancestor at d + 1 is paired with its next
// sibling (dir > 0) or its previous sibling (dir < 0). The returned position lies between the
// pair.
std::optional<int> joinPoint(const Node& doc, int pos, int dir) {
    const ResolvedPos rPos = doc.resolve(pos);
    for (int d = rPos.depth();; --d) {
        std::optional<Node> before;
        std::optional<Node> after;
        const int index = rPos.index(d);
        if (d == rPos.depth()) {
            before = rPos.nodeBefore();
            after = rPos.nodeAfter();
        } else if (dir > 0) {
            before = rPos.node(d + 1);
            after = rPos.node(d).maybeChild(index + 1)
                        ? std::optional<Node>(rPos.node(d).child(index + 1))
                        : std::nullopt;
        } else {
            before = index > 0 ? std::optional<Node>(rPos.node(d).child(index - 1)) : std::nullopt;
            after = rPos.node(d + 1);
        }
        if (before && !before->isTextblock() && joinable(before, after) &&
            rPos.node(d).canReplace(index, index + 1))
            return pos;
        if (d == 0)
            break;
        pos = dir < 0 ? rPos.before(d) : rPos.after(d);
    }
    return std::nullopt;
}

// The range's children stay in place as the gap. An ancestor between the range and `target` is
// removed whole by widening start or end over its token. Once a sibling lies on that side, the
// ancestor is instead closed (before) or reopened (after) by a copy in the slice.
Transform& Transform::lift(const NodeRange& range, int target) {
    const ResolvedPos& from = range.from();
    const ResolvedPos& to = range.to();
    const int depth = range.depth();
    const int gapStart = from.before(depth + 1);
    const int gapEnd = to.after(depth + 1);
    int start = gapStart;
    int end = gapEnd;

    Fragment before;
    int openStart = 0;
    for (int d = depth, splitting = false; d > target; --d) {
        if (splitting || from.index(d) > 0) {
            splitting = true;
            before = Fragment::from(from.node(d).copy(before));
            ++openStart;
        } else {
            --start;
        }
    }
    Fragment after;
    int openEnd = 0;
    for (int d = depth, splitting = false; d > target; --d) {
        // to.after(d + 1) < to.end(d) means that the depth-d node has content after the range's
        // last child.
        if (splitting || to.after(d + 1) < to.end(d)) {
            splitting = true;
            after = Fragment::from(to.node(d).copy(after));
            ++openEnd;
        } else {
            ++end;
        }
    }
    // The gap goes at the end of `before` in slice coordinates, which start openStart tokens in.
    // Example: lifting the only paragraph out of one wrapper leaves both fragments empty and
    // widens start and end by one, so the step deletes just the wrapper's two tokens.
    return step(std::make_shared<ReplaceAroundStep>(
        start, end, gapStart, gapEnd, Slice(before.append(after), openStart, openEnd),
        before.size() - openStart, Replacing::Structure));
}

// Builds the wrappers innermost first, each holding the previous one. It throws std::logic_error
// when a wrapper cannot hold the next one with a valid end.
Transform& Transform::wrap(const NodeRange& range, const std::vector<NodeSpec>& wrappers) {
    Fragment content;
    for (int i = int(wrappers.size()) - 1; i >= 0; --i) {
        if (content.size()) {
            auto match = ContentMatch::start(wrappers[size_t(i)].type).matchFragment(content);
            if (!match || !match->validEnd())
                throw std::logic_error("Wrapper type does not form valid content of its parent");
        }
        content = Fragment::from(
            Node::create(wrappers[size_t(i)].type, wrappers[size_t(i)].attrs, content));
    }
    const int start = range.start();
    const int end = range.end();
    // The whole range is the gap and sits inside the innermost wrapper, wrappers.size() opening
    // tokens into the closed slice. For example, two wrappers give insert 2.
    return step(std::make_shared<ReplaceAroundStep>(start, end, start, end, Slice(content, 0, 0),
                                                    int(wrappers.size()), Replacing::Structure));
}

Transform& Transform::setBlockType(int from, int to, NodeType type, const Attrs& attrs) {
    const size_t mapFrom = m_steps.size();
    std::vector<std::pair<int, Node>> targets;
    m_doc.nodesBetween(from, to, [&](const Node& node, int pos, const Node*, int) {
        if (node.isTextblock()) {
            targets.push_back({pos, node});
            return false;
        }
        return true;
    });
    for (const auto& [pos, node] : targets) {
        if (node.hasMarkup(type, attrs, node.marks()))
            continue;
        // Steps added for earlier blocks shift positions, so each original position is mapped
        // through every step since this call began.
        const Mapping mapping = m_mapping.slice(int(mapFrom));
        if (!canChangeType(m_doc, mapping.map(pos), type))
            continue;
        clearIncompatible(mapping.map(pos, 1), type);
        // clearIncompatible may have added steps, so the mapping is sliced again.
        const Mapping after = m_mapping.slice(int(mapFrom));
        const int start = after.map(pos, 1);
        const int end = after.map(pos + node.nodeSize(), 1);
        // The gap keeps the block's content between its two tokens, while the wrapper becomes an
        // empty `type` node with the block's marks. Insert 1 puts the content just after the new
        // opening token.
        step(std::make_shared<ReplaceAroundStep>(
            start, end, start + 1, end - 1,
            Slice(Fragment::from(Node::create(type, attrs, {}, node.marks())), 0, 0), 1,
            Replacing::Structure));
        if (isPlainTextBlockType(node.type()))
            lineFeedsToHardBreaks(start);
    }
    return *this;
}

void Transform::lineFeedsToHardBreaks(int blockPos) {
    const Node* block = m_doc.nodeAt(blockPos);
    if (!block || !ContentMatch::start(block->type()).matchType(NodeType::HardBreak))
        return;
    // The lines of a code block stay lines in the text block it becomes.
    const QString text = block->textContent();
    // Going from the last character back keeps earlier line feeds at their computed positions.
    for (int i = int(text.size()) - 1; i >= 0; --i) {
        if (text[i] != u'\n')
            continue;
        const int pos = blockPos + 1 + i;
        maybeStep(std::make_shared<ReplaceStep>(
            pos, pos + 1, Slice(Fragment::from(Node::create(NodeType::HardBreak)), 0, 0)));
    }
}

// Throws std::logic_error when there is no node at `pos`. `attrs` replaces the node's attributes
// as a whole, while the type and marks default to the node's own.
Transform& Transform::setNodeMarkup(int pos, std::optional<NodeType> type, const Attrs& attrs,
                                    std::optional<MarkSet> marks) {
    const Node* found = m_doc.nodeAt(pos);
    if (!found)
        throw std::logic_error("No node at given position");
    const Node node = *found;
    const NodeType newType = type.value_or(node.type());
    const Node newNode = Node::create(newType, attrs, {}, marks.value_or(node.marks()));
    if (node.isLeaf())
        return replaceWith(pos, pos + node.nodeSize(), Fragment::from(newNode));
    if (!Node::validContent(newType, node.content()))
        throw std::logic_error("Invalid content for node type");
    return step(std::make_shared<ReplaceAroundStep>(
        pos, pos + node.nodeSize(), pos + 1, pos + node.nodeSize() - 1,
        Slice(Fragment::from(newNode), 0, 0), 1, Replacing::Structure));
}

Transform& Transform::setNodeAttribute(int pos, const QString& key, const QJsonValue& value) {
    return step(std::make_shared<AttrStep>(pos, key, value));
}

// Built from the innermost level outward. `before` collects closing copies of the split ancestors,
// and `after` collects their reopened halves. typesAfter[depth - 1] belongs to the innermost
// level.
Transform& Transform::split(int pos, int depth,
                            const std::vector<std::optional<NodeSpec>>& typesAfter) {
    const ResolvedPos rPos = m_doc.resolve(pos);
    Fragment before;
    Fragment after;
    for (int d = rPos.depth(), e = rPos.depth() - depth, i = depth - 1; d > e; --d, --i) {
        before = Fragment::from(rPos.node(d).copy(before));
        const auto typeAfter =
            i >= 0 && i < int(typesAfter.size()) ? typesAfter[size_t(i)] : std::nullopt;
        after = Fragment::from(typeAfter ? Node::create(typeAfter->type, typeAfter->attrs, after)
                                         : rPos.node(d).copy(after));
    }
    // Opening the slice `depth` levels on each side inserts only boundary tokens. For example,
    // depth 1 in a paragraph inserts a closing and an opening token, two positions.
    return step(std::make_shared<ReplaceStep>(pos, pos, Slice(before.append(after), depth, depth),
                                              Replacing::Structure));
}

// Deletes `depth` closing tokens before pos and `depth` opening tokens after it. For example,
// depth 1 between two paragraphs removes two positions and merges them.
Transform& Transform::join(int pos, int depth) {
    return step(
        std::make_shared<ReplaceStep>(pos - depth, pos + depth, Slice(), Replacing::Structure));
}

// Makes the children of the node at `pos` fit `parentType`. Children it rejects are deleted, or
// turned into a line feed for a hard break where text is allowed. Accepted children lose the marks
// `parentType` disallows, and required content is filled in at the end.
Transform& Transform::clearIncompatible(int pos, NodeType parentType) {
    const Node* found = m_doc.nodeAt(pos);
    if (!found)
        return *this;
    const Node node = *found;
    std::optional<ContentMatch> match = ContentMatch::start(parentType);
    std::vector<StepPtr> replaceSteps;
    int cur = pos + 1;
    for (const Node& child : node.content()) {
        const int end = cur + child.nodeSize();
        auto allowed = match->matchType(child.type());
        if (!allowed) {
            // A line break survives a change into a code block as a line feed.
            const bool keepAsLineFeed =
                child.type() == NodeType::HardBreak && match->matchType(NodeType::Text).has_value();
            replaceSteps.push_back(std::make_shared<ReplaceStep>(
                cur, end,
                keepAsLineFeed ? Slice(Fragment::from(Node::text(QStringLiteral("\n"))), 0, 0)
                               : Slice()));
        } else {
            match = allowed;
            // Mark steps are applied at once, because they keep Step's empty map and so shift no
            // position.
            for (const Mark& mark : child.marks())
                if (!allowsMarkType(parentType, mark.type))
                    step(std::make_shared<RemoveMarkStep>(cur, end, mark));
        }
        cur = end;
    }
    if (!match->validEnd()) {
        if (auto fill = match->fillBefore(Fragment(), FillTo::ValidEnd))
            replace(cur, cur, Slice(*fill, 0, 0));
    }
    // Last to first, so each deletion leaves the earlier ranges where they were.
    for (auto it = replaceSteps.rbegin(); it != replaceSteps.rend(); ++it)
        step(*it);
    return *this;
}

} // namespace zorel::editor
