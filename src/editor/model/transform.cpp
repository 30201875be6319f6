/*
 * Implements the step-recording core of Transform and the replace and delete operations that widen
 * or reshape a range until the document's content rules accept it. Every change passes through
 * step or maybeStep, which apply a step to the current document and pass the result to the virtual
 * addStep, which a subclass may override. replaceRange tries, in order, a direct ReplaceStep, then
 * combinations of candidate depths to replace at with ways of closing the slice's open start, and
 * finally plain replace calls over other ranges. insertPoint looks for a nearby position where a
 * node of a given type may go.
 */
#include "editor/model/transform.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace zorel::editor {

namespace {

// True when neither side of the slice is open, both positions share a parent and that parent
// accepts the slice's content in place of the children between them; a single ReplaceStep then
// suffices.
bool fitsTrivially(const ResolvedPos& from, const ResolvedPos& to, const Slice& slice) {
    return !slice.openStart() && !slice.openEnd() && from.start() == to.start() &&
           from.parent().canReplace(from.index(), to.index(), slice.content());
}

// The depths whose whole content lies between the two positions.
std::vector<int> coveredDepths(const ResolvedPos& from, const ResolvedPos& to) {
    std::vector<int> result;
    const int minDepth = std::min(from.depth(), to.depth());
    // Walks from the shallower position's depth out to the document. A depth, and every shallower
    // one, is given up as soon as either position has more than opening tokens between it and the
    // start of that node's content, or more than closing tokens before its end, so the result
    // lists the deepest covered depth first.
    for (int d = minDepth; d >= 0; --d) {
        const int start = from.start(d);
        if (start < from.pos() - (from.depth() - d) || to.end(d) > to.pos() + (to.depth() - d))
            break;
        // Covered when both positions are in the same node at this depth, or when both sit
        // directly in inline-content blocks at their deepest level and from's block opens right at
        // the start of the content of to's ancestor one level up.
        if (start == to.start(d) ||
            (d == from.depth() && d == to.depth() && from.parent().inlineContent() &&
             to.parent().inlineContent() && d && to.start(d - 1) == start - 1))
            result.push_back(d);
    }
    return result;
}

// Turns a fragment open to oldOpen into one open only to newOpen: it recurses into the first child
// while depth is below oldOpen, and at each depth deeper than newOpen pads the fragment with the
// fill its parent's content rules need before and after it. parent is only read at depths deeper
// than newOpen, which are never zero, so the null passed at the top is not read.
Fragment closeFragment(const Fragment& fragment, int depth, int oldOpen, int newOpen,
                       const Node* parent) {
    Fragment result = fragment;
    if (depth < oldOpen) {
        const Node& first = result.firstChild();
        result = result.replaceChild(
            0, first.copy(closeFragment(first.content(), depth + 1, oldOpen, newOpen, &first)));
    }
    if (depth > newOpen) {
        const ContentMatch match = parent->contentMatchAt(0);
        // Required content first, then the fragment; the closing fill is computed from where that
        // combination leaves the match and completes it to a valid end.
        const Fragment start = match.fillBefore(result).value_or(Fragment()).append(result);
        result = start.append(match.matchFragment(start)
                                  .value_or(match)
                                  .fillBefore(Fragment(), FillTo::ValidEnd)
                                  .value_or(Fragment()));
    }
    return result;
}

} // namespace

// Unlike step, a step that fails is dropped and the transform stays as it was.
bool Transform::maybeStep(const StepPtr& step) {
    StepResult result = step->apply(m_doc);
    if (!result.doc)
        return false;
    addStep(step, *result.doc);
    return true;
}

Transform& Transform::step(const StepPtr& step) {
    StepResult result = step->apply(m_doc);
    // The step's failure message becomes the exception text.
    if (!result.doc)
        throw std::logic_error(result.failure.toStdString());
    addStep(step, *result.doc);
    return *this;
}

void Transform::addStep(const StepPtr& step, const Node& doc) {
    // m_docs receives the document each step was applied to, so docs()[i] is the input of
    // steps()[i]; the mapping grows by the step's map before the current document advances.
    m_docs.push_back(m_doc);
    m_steps.push_back(step);
    m_mapping.appendMap(step->getMap());
    m_doc = doc;
}

Transform& Transform::replace(int from, int to, const Slice& slice) {
    // A fitted step that still does not apply changes nothing rather than failing the edit.
    if (StepPtr step = replaceStep(m_doc, from, to, slice))
        maybeStep(step);
    return *this;
}

Transform& Transform::replaceWith(int from, int to, const Fragment& content) {
    return replace(from, to, Slice(content, 0, 0));
}

Transform& Transform::replaceRange(int from, int to, const Slice& slice) {
    // An empty slice is a pure deletion, which widens over the nodes it empties.
    if (!slice.size())
        return deleteRangeCovering(from, to);
    const ResolvedPos rFrom = m_doc.resolve(from);
    const ResolvedPos rTo = m_doc.resolve(to);
    if (fitsTrivially(rFrom, rTo, slice))
        return step(std::make_shared<ReplaceStep>(from, to, slice));

    // Candidate depths to replace at, deepest first, from the depths the range covers whole; a
    // negative entry marks a depth that is not expanded to the node's end.
    std::vector<int> targetDepths = coveredDepths(rFrom, rTo);
    // The document itself can never be replaced.
    if (!targetDepths.empty() && targetDepths.back() == 0)
        targetDepths.pop_back();
    // A negative depth means: replace from before that node up to `to`, not the whole node.
    int preferredTarget = -(rFrom.depth() + 1);
    // The first candidate is always the one just below from's parent, unexpanded.
    targetDepths.insert(targetDepths.begin(), preferredTarget);
    // From from's parent outwards until a defining node: a depth already among the candidates
    // becomes the preferred one, and a depth whose node from sits at the very start of (pos steps
    // back one token per level) is added, unexpanded, right after the first candidate.
    for (int d = rFrom.depth(), pos = rFrom.pos() - 1; d > 0; --d, --pos) {
        if (isDefiningType(rFrom.node(d).type()))
            break;
        if (std::find(targetDepths.begin(), targetDepths.end(), d) != targetDepths.end())
            preferredTarget = d;
        else if (rFrom.before(d) == pos)
            targetDepths.insert(targetDepths.begin() + 1, -d);
    }
    const int preferredTargetIndex =
        int(std::find(targetDepths.begin(), targetDepths.end(), preferredTarget) -
            targetDepths.begin());

    // The slice's first-child chain from the outside in, at most openStart + 1 nodes.
    std::vector<Node> leftNodes;
    int preferredDepth = slice.openStart();
    {
        Fragment content = slice.content();
        // An empty node open at the start (a pasted empty paragraph) ends the chain early.
        for (int i = 0; content.childCount() > 0; ++i) {
            const Node node = content.firstChild();
            leftNodes.push_back(node);
            if (i == slice.openStart())
                break;
            content = node.content();
        }
    }
    // Keep a defining text block of the slice (a heading, a code block) whole rather than
    // pouring its text into the block at the cursor.
    for (int d = preferredDepth - 1; d >= 0; --d) {
        const Node& leftNode = leftNodes[size_t(d)];
        const bool defining = isDefiningType(leftNode.type());
        // A defining node whose markup differs from the node the replacement lands in lowers
        // preferredDepth to its depth; a non-defining text block is passed over, and anything else
        // ends the search.
        if (defining && !leftNode.sameMarkup(rFrom.node(std::abs(preferredTarget) - 1)))
            preferredDepth = d;
        else if (defining || !leftNode.isTextblock())
            break;
    }

    for (int j = slice.openStart(); j >= 0; --j) {
        // Open depths are tried from preferredDepth downwards, then wrapping to the deepest: with
        // openStart 2 and preferredDepth 1, j = 2, 1, 0 gives 1, 0, 2.
        const int openDepth = (j + preferredDepth + 1) % (slice.openStart() + 1);
        if (openDepth >= int(leftNodes.size()))
            continue;
        const Node& insert = leftNodes[size_t(openDepth)];
        // Every candidate target is tried for each open depth, starting at the preferred one and
        // wrapping round; the first parent that accepts the slice's node at that depth gets the
        // slice closed down to that depth.
        for (size_t i = 0; i < targetDepths.size(); ++i) {
            int targetDepth =
                targetDepths[(i + size_t(preferredTargetIndex)) % targetDepths.size()];
            bool expand = true;
            if (targetDepth < 0) {
                expand = false;
                targetDepth = -targetDepth;
            }
            const Node& parent = rFrom.node(targetDepth - 1);
            const int index = rFrom.index(targetDepth - 1);
            if (parent.canReplaceWith(index, index, insert.type(), insert.marks()))
                return replace(
                    rFrom.before(targetDepth), expand ? rTo.after(targetDepth) : to,
                    Slice(closeFragment(slice.content(), 0, slice.openStart(), openDepth, nullptr),
                          openDepth, slice.openEnd()));
        }
    }

    // Last resort: plain replace, first over the original range and then, taking candidates from
    // the back of the list, over the range covering the node at each positive candidate depth,
    // until a step is added.
    const size_t startSteps = m_steps.size();
    for (int i = int(targetDepths.size()) - 1; i >= 0; --i) {
        replace(from, to, slice);
        if (m_steps.size() > startSteps)
            break;
        const int depth = targetDepths[size_t(i)];
        if (depth < 0)
            continue;
        from = rFrom.before(depth);
        to = rTo.after(depth);
    }
    return *this;
}

Transform& Transform::replaceRangeWith(int from, int to, const Node& node) {
    // A block node dropped at a collapsed position inside a non-empty parent moves to a nearby
    // point where its type is allowed, when insertPoint finds one; otherwise the position stays as
    // given.
    if (!node.isInline() && from == to && m_doc.resolve(from).parent().content().size()) {
        if (auto point = insertPoint(m_doc, from, node.type()))
            from = to = *point;
    }
    return replaceRange(from, to, Slice(Fragment::from(node), 0, 0));
}

Transform& Transform::deleteRangeCovering(int from, int to) {
    const ResolvedPos rFrom = m_doc.resolve(from);
    const ResolvedPos rTo = m_doc.resolve(to);
    const std::vector<int> covered = coveredDepths(rFrom, rTo);
    // Deepest covered depth first: a node whose content may be empty, or the document when it is
    // the last candidate, keeps itself and loses its content; otherwise the whole node goes when
    // its parent allows removing it or it is the last candidate.
    for (size_t i = 0; i < covered.size(); ++i) {
        const int depth = covered[i];
        const bool last = i == covered.size() - 1;
        if ((last && depth == 0) || ContentMatch::start(rFrom.node(depth).type()).validEnd())
            return deleteRange(rFrom.start(depth), rTo.end(depth));
        if (depth > 0 && (last || rFrom.node(depth - 1).canReplace(rFrom.index(depth - 1),
                                                                   rTo.indexAfter(depth - 1))))
            return deleteRange(rFrom.before(depth), rTo.after(depth));
    }
    // With nothing covered whole: when from sits at the very start of a node that to reaches past,
    // to lies inside a sibling without being at its end, and their shared parent allows it, the
    // deletion starts before that node instead of inside it.
    for (int d = 1; d <= rFrom.depth() && d <= rTo.depth(); ++d) {
        if (from - rFrom.start(d) == rFrom.depth() - d && to > rFrom.end(d) &&
            rTo.end(d) - to != rTo.depth() - d && rFrom.start(d - 1) == rTo.start(d - 1) &&
            rFrom.node(d - 1).canReplace(rFrom.index(d - 1), rTo.index(d - 1)))
            return deleteRange(rFrom.before(d), to);
    }
    return deleteRange(from, to);
}

std::optional<int> insertPoint(const Node& doc, int pos, NodeType type) {
    const ResolvedPos rPos = doc.resolve(pos);
    // The position itself when its parent accepts the type there.
    if (rPos.parent().canReplaceWith(rPos.index(), rPos.index(), type))
        return pos;
    // At the start of its parent, each ancestor in turn may take the node before the child holding
    // the position; the climb stops at the first ancestor where that child is not the first.
    if (rPos.parentOffset() == 0) {
        for (int d = rPos.depth() - 1; d >= 0; --d) {
            const int index = rPos.index(d);
            if (rPos.node(d).canReplaceWith(index, index, type))
                return rPos.before(d + 1);
            if (index > 0)
                return std::nullopt;
        }
    }
    // The mirror case at the end of the parent, placing the node after the child and stopping
    // where that child is not the last.
    if (rPos.parentOffset() == rPos.parent().content().size()) {
        for (int d = rPos.depth() - 1; d >= 0; --d) {
            const int index = rPos.indexAfter(d);
            if (rPos.node(d).canReplaceWith(index, index, type))
                return rPos.after(d + 1);
            if (index < rPos.node(d).childCount())
                return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace zorel::editor
