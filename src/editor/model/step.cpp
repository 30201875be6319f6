/*
 * Implements the document steps: replace, replace around a kept gap, add or remove a mark, and set
 * an attribute. Each step applies to a document and yields a StepResult. It gives a StepMap of how
 * positions shift, and it inverts against the document it was applied to. It maps through a
 * Mapping to follow other changes, giving null when its range is gone. Mark and attribute steps
 * rebuild the affected content and apply it as an ordinary replace.
 */
#include "editor/model/step.h"

#include "editor/model/resolved_pos.h"

#include <algorithm>

namespace zorel::editor {

namespace {

// Whether [from, to) holds anything besides node boundaries.
bool contentBetween(const Node& doc, int from, int to) {
    // Climbs out through the closing tokens of nodes that end at from, one position each, then
    // descends through opening tokens of the next nodes. Hitting a leaf or a missing node before
    // the distance is spent means real content. Example: from at a paragraph's end and to = from +
    // 2 before a next paragraph gives close, open, and false.
    const ResolvedPos rFrom = doc.resolve(from);
    int dist = to - from;
    int depth = rFrom.depth();
    while (dist > 0 && depth > 0 && rFrom.indexAfter(depth) == rFrom.node(depth).childCount()) {
        --depth;
        --dist;
    }
    if (dist > 0) {
        const Node* next = rFrom.node(depth).maybeChild(rFrom.indexAfter(depth));
        while (dist > 0) {
            if (!next || next->isLeaf())
                return true;
            next = next->maybeChild(0);
            --dist;
        }
    }
    return false;
}

// Rebuilds bottom-up: children are rewritten first, then each inline node is passed to f together
// with its parent, so mark rules can be checked against that parent.
Fragment mapInlineNodes(const Fragment& fragment,
                        const std::function<Node(const Node&, const Node&)>& f,
                        const Node& parent) {
    std::vector<Node> mapped;
    for (const Node& child : fragment) {
        Node next =
            child.content().size() ? child.copy(mapInlineNodes(child.content(), f, child)) : child;
        if (next.isInline())
            next = f(next, parent);
        mapped.push_back(next);
    }
    return Fragment(std::move(mapped));
}

StepResult markRange(const Node& doc, int from, int to,
                     const std::function<MarkSet(const MarkSet&)>& change,
                     std::optional<MarkType> type) {
    try {
        const Slice old = doc.slice(from, to);
        const ResolvedPos rFrom = doc.resolve(from);
        // The deepest node holding both ends stands as the parent of the slice's top-level nodes.
        const Node parent = rFrom.node(rFrom.sharedDepth(to));
        Fragment content = mapInlineNodes(
            old.content(),
            [&](const Node& node, const Node& nodeParent) {
                // Nodes that are not atoms are returned unchanged. A given type (adding a mark)
                // also skips nodes whose parent does not allow it; removal passes no type and
                // applies everywhere.
                if (!node.isAtom() || (type && !allowsMarkType(nodeParent.type(), *type)))
                    return node;
                return node.withMarks(change(node.marks()));
            },
            parent);
        // The same open depths are kept, so the replace changes marks and nothing in the
        // structure.
        return StepResult::fromReplace(doc, from, to,
                                       Slice(content, old.openStart(), old.openEnd()));
    } catch (const ReplaceError& error) {
        return StepResult::fail(error.message);
    }
}

} // namespace

StepResult StepResult::fromReplace(const Node& doc, int from, int to, const Slice& slice) {
    try {
        return ok(doc.replace(from, to, slice));
    } catch (const ReplaceError& error) {
        return fail(error.message);
    }
}

// ---- ReplaceStep ----

StepResult ReplaceStep::apply(const Node& doc) const {
    // A structure replace may only remove node boundaries, never content.
    if (replacing == Replacing::Structure && contentBetween(doc, from, to))
        return StepResult::fail(QStringLiteral("Structure replace would overwrite content"));
    return StepResult::fromReplace(doc, from, to, slice);
}

StepMap ReplaceStep::getMap() const {
    return StepMap({from, to - from, slice.size()});
}

// The inverse replaces the inserted extent with the original range, so doc must be the document
// before this step.
StepPtr ReplaceStep::invert(const Node& doc) const {
    return std::make_shared<ReplaceStep>(from, from + slice.size(), doc.slice(from, to));
}

// from maps after inserted content and to before it. The step is dropped only when both ends were
// deleted across, and to is kept from falling before from.
StepPtr ReplaceStep::map(const Mapping& mapping) const {
    const MapResult mFrom = mapping.mapResult(from, 1);
    const MapResult mTo = mapping.mapResult(to, -1);
    if (mFrom.deletedAcross && mTo.deletedAcross)
        return nullptr;
    return std::make_shared<ReplaceStep>(mFrom.pos, std::max(mFrom.pos, mTo.pos), slice);
}

// ---- ReplaceAroundStep ----

StepResult ReplaceAroundStep::apply(const Node& doc) const {
    try {
        if (replacing == Replacing::Structure &&
            (contentBetween(doc, from, gapFrom) || contentBetween(doc, gapTo, to)))
            return StepResult::fail(
                QStringLiteral("Structure gap-replace would overwrite content"));
        // The content between gapFrom and gapTo is kept and must be whole nodes. It is inserted
        // into the slice at offset insert, and the result replaces from to to.
        const Slice gap = doc.slice(gapFrom, gapTo);
        if (gap.openStart() || gap.openEnd())
            return StepResult::fail(QStringLiteral("Gap is not a flat range"));
        auto inserted = slice.insertAt(insert, gap.content());
        if (!inserted)
            return StepResult::fail(QStringLiteral("Content does not fit in gap"));
        return StepResult::fromReplace(doc, from, to, *inserted);
    } catch (const ReplaceError& error) {
        return StepResult::fail(error.message);
    }
}

StepMap ReplaceAroundStep::getMap() const {
    // Two changed ranges: before the gap, insert positions replace gapFrom - from; after it, the
    // rest of the slice replaces to - gapTo.
    return StepMap({from, gapFrom - from, insert, gapTo, to - gapTo, slice.size() - insert});
}

StepPtr ReplaceAroundStep::invert(const Node& doc) const {
    const int gap = gapTo - gapFrom;
    // In the new document the range spans the slice plus the gap, which now sits at from + insert.
    // The inverse slice is the old range with the gap cut out, opening where the gap started.
    return std::make_shared<ReplaceAroundStep>(
        from, from + slice.size() + gap, from + insert, from + insert + gap,
        doc.slice(from, to).removeBetween(gapFrom - from, gapTo - from), gapFrom - from, replacing);
}

StepPtr ReplaceAroundStep::map(const Mapping& mapping) const {
    const MapResult mFrom = mapping.mapResult(from, 1);
    const MapResult mTo = mapping.mapResult(to, -1);
    // Gap ends that do not coincide with the outer ends map with inward biases. The step is
    // dropped if the gap would leave the range.
    const int mGapFrom = from == gapFrom ? mFrom.pos : mapping.map(gapFrom, -1);
    const int mGapTo = to == gapTo ? mTo.pos : mapping.map(gapTo, 1);
    if ((mFrom.deletedAcross && mTo.deletedAcross) || mGapFrom < mFrom.pos || mGapTo > mTo.pos)
        return nullptr;
    return std::make_shared<ReplaceAroundStep>(mFrom.pos, mTo.pos, mGapFrom, mGapTo, slice, insert,
                                               replacing);
}

// ---- Mark steps ----

StepResult AddMarkStep::apply(const Node& doc) const {
    return markRange(
        doc, from, to, [&](const MarkSet& marks) { return addMarkToSet(marks, mark); }, mark.type);
}

StepPtr AddMarkStep::invert(const Node&) const {
    return std::make_shared<RemoveMarkStep>(from, to, mark);
}

StepPtr AddMarkStep::map(const Mapping& mapping) const {
    const MapResult mFrom = mapping.mapResult(from, 1);
    const MapResult mTo = mapping.mapResult(to, -1);
    // Dropped when both ends were deleted or the range collapsed to nothing.
    if ((mFrom.deleted && mTo.deleted) || mFrom.pos >= mTo.pos)
        return nullptr;
    return std::make_shared<AddMarkStep>(mFrom.pos, mTo.pos, mark);
}

StepResult RemoveMarkStep::apply(const Node& doc) const {
    return markRange(
        doc, from, to, [&](const MarkSet& marks) { return removeMarkFromSet(marks, mark); },
        std::nullopt);
}

StepPtr RemoveMarkStep::invert(const Node&) const {
    return std::make_shared<AddMarkStep>(from, to, mark);
}

StepPtr RemoveMarkStep::map(const Mapping& mapping) const {
    const MapResult mFrom = mapping.mapResult(from, 1);
    const MapResult mTo = mapping.mapResult(to, -1);
    if ((mFrom.deleted && mTo.deleted) || mFrom.pos >= mTo.pos)
        return nullptr;
    return std::make_shared<RemoveMarkStep>(mFrom.pos, mTo.pos, mark);
}

// ---- AttrStep ----

StepResult AttrStep::apply(const Node& doc) const {
    // pos is the position before the node. Keys missing from the type's defaults are rejected, so
    // only known attributes can be set.
    const Node* node = doc.nodeAt(pos);
    if (!node || node->isText())
        return StepResult::fail(QStringLiteral("No node at attribute step's position"));
    if (!nodeAttrs(node->type()).contains(key))
        return StepResult::fail(QStringLiteral("Unknown attribute %1").arg(key));
    Attrs attrs = node->attrs();
    attrs.insert(key, value);
    const Node updated = Node::create(node->type(), attrs, node->content(), node->marks());
    // The range covers only a non-leaf's opening token, so its slice is left open at the end by
    // one level; a leaf is covered whole.
    return StepResult::fromReplace(doc, pos, pos + 1,
                                   Slice(Fragment::from(updated), 0, node->isLeaf() ? 0 : 1));
}

StepPtr AttrStep::invert(const Node& doc) const {
    const Node* node = doc.nodeAt(pos);
    // The inverse restores the value the node has now; with no node there it sets a null value.
    return std::make_shared<AttrStep>(pos, key, node ? node->attrs().value(key) : QJsonValue());
}

StepPtr AttrStep::map(const Mapping& mapping) const {
    const MapResult mapped = mapping.mapResult(pos, 1);
    // Dropped when the node after the position was deleted.
    if (mapped.deletedAfter)
        return nullptr;
    return std::make_shared<AttrStep>(mapped.pos, key, value);
}

} // namespace zorel::editor
