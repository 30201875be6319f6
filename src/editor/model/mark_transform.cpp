// Adding and removing marks over a range, one step per run of equal change.
#include "editor/model/transform.h"

namespace zorel::editor {

// Gathers the changes per inline node first and makes steps afterwards, all RemoveMarkSteps and
// then all AddMarkSteps. Each step covers a run of adjacent nodes needing the same change, so a
// word spread over three text nodes gets one step, not three.
Transform& Transform::addMark(int from, int to, const Mark& mark) {
    struct Pending {
        int from, to;
        Mark mark;
    };
    std::vector<Pending> removed;
    std::vector<Pending> added;
    m_doc.nodesBetween(from, to, [&](const Node& node, int pos, const Node* parent, int) {
        if (!node.isInline())
            return true;
        const MarkSet& marks = node.marks();
        // Skips nodes that already carry the mark and nodes whose parent's type does not allow the
        // mark's type.
        if (markInSet(marks, mark) || !parent || !allowsMarkType(parent->type(), mark.type))
            return true;
        const MarkSet newSet = addMarkToSet(marks, mark);
        // A mark that an existing mark excludes (anything inside inline code) is not added.
        if (!markInSet(newSet, mark))
            return true;
        // The node's span is clipped to [from, to), so a text node partly in range contributes
        // only its covered part.
        const int start = std::max(pos, from);
        const int end = std::min(pos + node.nodeSize(), to);
        // Marks missing from the new set are removed over the clipped span, e.g. a link replaced
        // by a link with another href.
        for (const Mark& old : marks) {
            if (markInSet(newSet, old))
                continue;
            // A pending removal is extended only when it is the same mark and ends exactly where
            // this node starts; otherwise a new run begins.
            if (!removed.empty() && removed.back().to == start && removed.back().mark == old)
                removed.back().to = end;
            else
                removed.push_back({start, end, old});
        }
        // Additions merge on adjacency alone, as every one carries the same mark.
        if (!added.empty() && added.back().to == start)
            added.back().to = end;
        else
            added.push_back({start, end, mark});
        return true;
    });
    for (const Pending& p : removed)
        step(std::make_shared<RemoveMarkStep>(p.from, p.to, p.mark));
    for (const Pending& p : added)
        step(std::make_shared<AddMarkStep>(p.from, p.to, p.mark));
    return *this;
}

namespace {

// A pending removal; `step` is the ordinal of the last inline node it covered, so it extends only
// over consecutive inline nodes.
struct MatchedMark {
    Mark mark;
    int from, to, step;
};

} // namespace

static void removeMarks(Transform& tr, int from, int to,
                        const std::function<MarkSet(const MarkSet&)>& select) {
    std::vector<MatchedMark> matched;
    int stepIndex = 0;
    // stepIndex counts inline nodes visited. A mark on node n extends a match last seen on node n
    // - 1, otherwise it starts a new one. Example: bold on nodes 1 and 2, none on 3, bold on 4
    // gives two removals.
    tr.doc().nodesBetween(from, to, [&](const Node& node, int pos, const Node*, int) {
        if (!node.isInline())
            return true;
        ++stepIndex;
        const MarkSet toRemove = select(node.marks());
        const int end = std::min(pos + node.nodeSize(), to);
        for (const Mark& style : toRemove) {
            MatchedMark* found = nullptr;
            for (MatchedMark& m : matched)
                if (m.step == stepIndex - 1 && m.mark == style)
                    found = &m;
            if (found) {
                found->to = end;
                found->step = stepIndex;
            } else {
                matched.push_back({style, std::max(pos, from), end, stepIndex});
            }
        }
        return true;
    });
    for (const MatchedMark& m : matched)
        tr.step(std::make_shared<RemoveMarkStep>(m.from, m.to, m.mark));
}

Transform& Transform::removeMark(int from, int to, const Mark& mark) {
    removeMarks(*this, from, to, [&](const MarkSet& marks) {
        // Removes only a mark equal in type and attributes.
        return markInSet(marks, mark) ? MarkSet{mark} : MarkSet{};
    });
    return *this;
}

Transform& Transform::removeMarkType(int from, int to, MarkType type) {
    // Removes every mark of the type whatever its attributes, e.g. links with any href.
    removeMarks(*this, from, to, [&](const MarkSet& marks) {
        MarkSet result;
        for (const Mark& m : marks)
            if (m.type == type)
                result.append(m);
        return result;
    });
    return *this;
}

} // namespace zorel::editor
