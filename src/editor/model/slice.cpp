/*
 * Edits slices and carries out the core replace of a document range with a slice. insertAt and
 * removeBetween rewrite a slice's content by descending to the right depth. replaceInDocument
 * checks the open depths, then replaceOuter descends to the deepest node holding both ends and
 * rebuilds from there. It deletes with replaceTwoWay or inserts with replaceThreeWay, joining the
 * open sides. Each rebuilt node is validated by close, and every failure is thrown as
 * ReplaceError.
 */
#include "editor/model/slice.h"

#include "editor/model/resolved_pos.h"

#include <vector>

namespace zorel::editor {

namespace {

// The node around the insertion may be open on one side, so its content alone says nothing
// about validity; the replace that uses the slice checks the joined result.
std::optional<Fragment> insertInto(const Fragment& content, int dist, const Fragment& insert) {
    // findIndex gives the child holding dist and that child's start offset. At a child boundary or
    // inside text the fragment is spliced at this level; otherwise the search enters the child
    // past its opening token. Example: a child starting at 4 and dist 6 gives inner dist 1.
    auto [index, offset] = content.findIndex(dist);
    const Node* child = content.maybeChild(index);
    if (offset == dist || (child && child->isText())) {
        return content.cut(0, dist).append(insert).append(content.cut(dist));
    }
    auto inner = insertInto(child->content(), dist - offset - 1, insert);
    if (!inner)
        return std::nullopt;
    return content.replaceChild(index, child->copy(*inner));
}

// A flat removal at this level needs the end on a boundary or inside text too; otherwise both ends
// must lie in the same child, and the removal recurses into it.
Fragment removeRange(const Fragment& content, int from, int to) {
    auto [index, offset] = content.findIndex(from);
    const Node* child = content.maybeChild(index);
    auto [indexTo, offsetTo] = content.findIndex(to);
    if (offset == from || (child && child->isText())) {
        if (offsetTo != to && !content.child(indexTo).isText())
            throw ReplaceError(QStringLiteral("Removing non-flat range"));
        return content.cut(0, from).append(content.cut(to));
    }
    if (index != indexTo)
        throw ReplaceError(QStringLiteral("Removing non-flat range"));
    return content.replaceChild(
        index, child->copy(removeRange(child->content(), from - offset - 1, to - offset - 1)));
}

// ---- The replace algorithm: rebuilds the nodes between the two positions, joining the
// open sides of the slice into the nodes cut open at either end.

void checkJoin(const Node& main, const Node& sub) {
    if (!compatibleContent(sub.type(), main.type()))
        throw ReplaceError(QStringLiteral("Cannot join %1 onto %2")
                               .arg(nodeTypeName(sub.type()), nodeTypeName(main.type())));
}

// The joined node takes its type and attributes from the before side; the after side only has to
// be joinable into it.
Node joinable(const ResolvedPos& before, const ResolvedPos& after, int depth) {
    const Node& node = before.node(depth);
    checkJoin(node, after.node(depth));
    return node;
}

// Adjacent text with the same markup is merged, so rebuilt fragments never hold two joinable text
// nodes in a row.
void addNode(const Node& child, std::vector<Node>& target) {
    if (!target.empty() && child.isText() && child.sameMarkup(target.back()))
        target.back() = child.withText(target.back().textValue() + child.textValue());
    else
        target.push_back(child);
}

// Copies the children of the node at depth that lie between start and end; a null start means from
// the first child, a null end up to the last. A child that start goes deeper into is open and
// built by the caller, so it is skipped. A start inside text adds the text node after the start,
// and an end inside text adds the one before the end.
void addRange(const ResolvedPos* start, const ResolvedPos* end, int depth,
              std::vector<Node>& target) {
    const Node& node = (end ? end : start)->node(depth);
    int startIndex = 0;
    const int endIndex = end ? end->index(depth) : node.childCount();
    if (start) {
        startIndex = start->index(depth);
        if (start->depth() > depth) {
            ++startIndex;
        } else if (start->textOffset()) {
            addNode(*start->nodeAfter(), target);
            ++startIndex;
        }
    }
    for (int i = startIndex; i < endIndex; ++i)
        addNode(node.child(i), target);
    if (end && end->depth() == depth && end->textOffset())
        addNode(*end->nodeBefore(), target);
}

// Checks the rebuilt content against the type's content rule before making the copy, so an invalid
// join fails here.
Node close(const Node& node, const Fragment& content) {
    if (!Node::validContent(node.type(), content))
        throw ReplaceError(
            QStringLiteral("Invalid content for node %1").arg(nodeTypeName(node.type())));
    return node.copy(content);
}

// Deletion: keeps what lies before from, then the node from opens into, rebuilt recursively around
// the cut, then what lies after to.
Fragment replaceTwoWay(const ResolvedPos& from, const ResolvedPos& to, int depth) {
    std::vector<Node> content;
    addRange(nullptr, &from, depth, content);
    if (from.depth() > depth) {
        const Node type = joinable(from, to, depth + 1);
        addNode(close(type, replaceTwoWay(from, to, depth + 1)), content);
    }
    addRange(&to, nullptr, depth, content);
    return Fragment(std::move(content));
}

// from and to lie in the document, start and end in the wrapped slice. When the slice's two open
// sides fall in the same child, the whole join happens inside one node, recursively. Otherwise the
// from side closes with the slice start, the slice's middle is copied, and the slice end closes
// with to.
Fragment replaceThreeWay(const ResolvedPos& from, const ResolvedPos& start, const ResolvedPos& end,
                         const ResolvedPos& to, int depth) {
    std::optional<Node> openStart;
    std::optional<Node> openEnd;
    if (from.depth() > depth)
        openStart = joinable(from, start, depth + 1);
    if (to.depth() > depth)
        openEnd = joinable(end, to, depth + 1);
    std::vector<Node> content;
    addRange(nullptr, &from, depth, content);
    if (openStart && openEnd && start.index(depth) == end.index(depth)) {
        checkJoin(*openStart, *openEnd);
        addNode(close(*openStart, replaceThreeWay(from, start, end, to, depth + 1)), content);
    } else {
        if (openStart)
            addNode(close(*openStart, replaceTwoWay(from, start, depth + 1)), content);
        addRange(&start, &end, depth, content);
        if (openEnd)
            addNode(close(*openEnd, replaceTwoWay(end, to, depth + 1)), content);
    }
    addRange(&to, nullptr, depth, content);
    return Fragment(std::move(content));
}

// Wraps the slice content in copies of along's ancestors so that slice positions have the same
// depths as document positions. Example: along depth 3 and openStart 1 give extra 2; the content
// goes into a copy of node(2), which is wrapped in node(1) and node(0). Each wrapper adds one
// token, hence the + extra and - extra.
std::pair<ResolvedPos, ResolvedPos> prepareSliceForReplace(const Slice& slice,
                                                           const ResolvedPos& along) {
    const int extra = along.depth() - slice.openStart();
    Node node = along.node(extra).copy(slice.content());
    for (int i = extra - 1; i >= 0; --i)
        node = along.node(i).copy(Fragment::from(node));
    return {node.resolve(slice.openStart() + extra),
            node.resolve(node.content().size() - slice.openEnd() - extra)};
}

Node replaceOuter(const ResolvedPos& from, const ResolvedPos& to, const Slice& slice, int depth) {
    const int index = from.index(depth);
    const Node& node = from.node(depth);
    // While both ends share a child above the depth where the slice opens, only that child is
    // rebuilt.
    if (index == to.index(depth) && depth < from.depth() - slice.openStart()) {
        const Node inner = replaceOuter(from, to, slice, depth + 1);
        return node.copy(node.content().replaceChild(index, inner));
    }
    if (!slice.content().size())
        return close(node, replaceTwoWay(from, to, depth));
    // A closed slice between positions in the same parent is spliced straight into the parent's
    // content.
    if (!slice.openStart() && !slice.openEnd() && from.depth() == depth && to.depth() == depth) {
        const Node& parent = from.parent();
        const Fragment& content = parent.content();
        return close(parent, content.cut(0, from.parentOffset())
                                 .append(slice.content())
                                 .append(content.cut(to.parentOffset())));
    }
    auto [start, end] = prepareSliceForReplace(slice, from);
    return close(node, replaceThreeWay(from, start, end, to, depth));
}

} // namespace

std::optional<Slice> Slice::insertAt(int pos, const Fragment& fragment) const {
    // Slice positions count from the slice's start, which lies openStart tokens into its content.
    auto content = insertInto(m_content, pos + m_openStart, fragment);
    if (!content)
        return std::nullopt;
    return Slice(*content, m_openStart, m_openEnd);
}

Slice Slice::removeBetween(int from, int to) const {
    return Slice(removeRange(m_content, from + m_openStart, to + m_openStart), m_openStart,
                 m_openEnd);
}

// Counts how many first (and last) descendants are not leaves. Example: one paragraph holding text
// opens to depth 1 on both sides, because the text leaf stops the walk.
Slice Slice::maxOpen(const Fragment& fragment) {
    int openStart = 0;
    int openEnd = 0;
    for (const Node* n = fragment.maybeChild(0); n && !n->isLeaf(); n = n->maybeChild(0))
        ++openStart;
    for (const Node* n = fragment.maybeChild(fragment.childCount() - 1); n && !n->isLeaf();
         n = n->maybeChild(n->childCount() - 1))
        ++openEnd;
    return Slice(fragment, openStart, openEnd);
}

Node replaceInDocument(const ResolvedPos& from, const ResolvedPos& to, const Slice& slice) {
    if (slice.openStart() > from.depth())
        throw ReplaceError(QStringLiteral("Inserted content deeper than insertion position"));
    if (from.depth() - slice.openStart() != to.depth() - slice.openEnd())
        throw ReplaceError(QStringLiteral("Inconsistent open depths"));
    return replaceOuter(from, to, slice, 0);
}

} // namespace zorel::editor
