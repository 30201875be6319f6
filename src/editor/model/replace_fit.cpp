// Fitting a slice into a document: the slice's nodes are placed one by one into the open
// nodes at the start of the range (the frontier), opening the slice's nodes further,
// wrapping, or dropping nodes that fit nowhere, and finally the content after the range
// is joined on.
#include "editor/model/transform.h"

namespace zorel::editor {

namespace {

Fragment dropFromFragment(const Fragment& fragment, int depth, int count) {
    if (depth == 0)
        return fragment.cutByIndex(count, fragment.childCount());
    return fragment.replaceChild(0, fragment.firstChild().copy(dropFromFragment(
                                        fragment.firstChild().content(), depth - 1, count)));
}

Fragment addToFragment(const Fragment& fragment, int depth, const Fragment& content) {
    if (depth == 0)
        return fragment.append(content);
    return fragment.replaceChild(fragment.childCount() - 1,
                                 fragment.lastChild().copy(addToFragment(
                                     fragment.lastChild().content(), depth - 1, content)));
}

Fragment contentAt(Fragment fragment, int depth) {
    for (int i = 0; i < depth; ++i)
        fragment = fragment.firstChild().content();
    return fragment;
}

Node closeNodeStart(const Node& node, int openStart, int openEnd) {
    if (openStart <= 0)
        return node;
    Fragment frag = node.content();
    if (openStart > 1)
        frag = frag.replaceChild(0, closeNodeStart(frag.firstChild(), openStart - 1,
                                                   frag.childCount() == 1 ? openEnd - 1 : 0));
    const ContentMatch start = ContentMatch::start(node.type());
    frag = start.fillBefore(frag).value_or(Fragment()).append(frag);
    if (openEnd <= 0)
        frag = frag.append(start.matchFragment(frag)
                               .value_or(start)
                               .fillBefore(Fragment(), FillTo::ValidEnd)
                               .value_or(Fragment()));
    return node.copy(frag);
}

bool invalidMarks(NodeType type, const Fragment& fragment, int start) {
    for (int i = start; i < fragment.childCount(); ++i)
        for (const Mark& mark : fragment.child(i).marks())
            if (!allowsMarkType(type, mark.type))
                return true;
    return false;
}

// Where the content after `to` starts at a depth: at the child `to` is in, or after it.
enum class After { Child, ChildEnd };

std::optional<Fragment> contentAfterFits(const ResolvedPos& to, int depth, NodeType type,
                                         const ContentMatch& match, After after) {
    const Node& node = to.node(depth);
    const int index = after == After::ChildEnd ? to.indexAfter(depth) : to.index(depth);
    if (index == node.childCount() && !compatibleContent(type, node.type()))
        return std::nullopt;
    auto fit = match.fillBefore(node.content(), FillTo::ValidEnd, index);
    if (fit && !invalidMarks(type, node.content(), index))
        return fit;
    return std::nullopt;
}

MarkSet allowedMarks(NodeType parent, const MarkSet& marks) {
    MarkSet result;
    for (const Mark& mark : marks)
        if (allowsMarkType(parent, mark.type))
            result.append(mark);
    return result;
}

class Fitter {
public:
    Fitter(ResolvedPos from, ResolvedPos to, Slice unplaced)
        : m_from(std::move(from)), m_to(std::move(to)), m_unplaced(std::move(unplaced)) {
        for (int i = 0; i <= m_from.depth(); ++i) {
            const Node& node = m_from.node(i);
            m_frontier.push_back({node.type(), node.contentMatchAt(m_from.indexAfter(i))});
        }
        for (int i = m_from.depth(); i > 0; --i)
            m_placed = Fragment::from(m_from.node(i).copy(m_placed));
    }

    StepPtr fit() {
        while (m_unplaced.content().size()) {
            if (auto fittable = findFittable())
                placeNodes(*fittable);
            else if (!openMore())
                dropNode();
        }
        const int moveInline = mustMoveInline();
        const int placedSize = m_placed.size() - depth() - m_from.depth();
        auto closedTo = close(moveInline < 0 ? m_to : m_from.doc().resolve(moveInline));
        if (!closedTo)
            return nullptr;
        Fragment content = m_placed;
        int openStart = m_from.depth();
        int openEnd = closedTo->depth();
        while (openStart && openEnd && content.childCount() == 1) {
            content = content.firstChild().content();
            --openStart;
            --openEnd;
        }
        const Slice slice(content, openStart, openEnd);
        if (moveInline > -1)
            return std::make_shared<ReplaceAroundStep>(m_from.pos(), moveInline, m_to.pos(),
                                                       m_to.end(), slice, placedSize);
        if (slice.size() || m_from.pos() != m_to.pos())
            return std::make_shared<ReplaceStep>(m_from.pos(), closedTo->pos(), slice);
        return nullptr;
    }

private:
    struct FrontierEntry {
        NodeType type;
        ContentMatch match;
    };
    struct Fittable {
        int sliceDepth;
        int frontierDepth;
        std::optional<Node> parent;
        std::optional<Fragment> inject;
        std::optional<std::vector<NodeType>> wrap;
    };

    int depth() const { return int(m_frontier.size()) - 1; }

    std::optional<Fittable> findFittable() const {
        const int startDepth = m_unplaced.openStart();
        // Wrapping is tried only after no place without wrapping was found.
        for (int pass = 1; pass <= 2; ++pass) {
            for (int sliceDepth = pass == 1 ? startDepth : m_unplaced.openStart(); sliceDepth >= 0;
                 --sliceDepth) {
                Fragment fragment;
                std::optional<Node> parent;
                if (sliceDepth) {
                    parent = contentAt(m_unplaced.content(), sliceDepth - 1).firstChild();
                    fragment = parent->content();
                } else {
                    fragment = m_unplaced.content();
                }
                const Node* first = fragment.maybeChild(0);
                for (int frontierDepth = depth(); frontierDepth >= 0; --frontierDepth) {
                    const auto& [type, match] = m_frontier[size_t(frontierDepth)];
                    if (pass == 1) {
                        if (first) {
                            if (match.matchType(first->type()))
                                return Fittable{sliceDepth, frontierDepth, parent, std::nullopt,
                                                std::nullopt};
                            if (auto inject = match.fillBefore(Fragment::from(*first)))
                                return Fittable{sliceDepth, frontierDepth, parent, inject,
                                                std::nullopt};
                        } else if (parent && compatibleContent(type, parent->type())) {
                            return Fittable{sliceDepth, frontierDepth, parent, std::nullopt,
                                            std::nullopt};
                        }
                    } else if (first) {
                        if (auto wrap = match.findWrapping(first->type()))
                            return Fittable{sliceDepth, frontierDepth, parent, std::nullopt, wrap};
                    }
                    // Looking further up is pointless when the slice's parent fits here.
                    if (parent && match.matchType(parent->type()))
                        break;
                }
            }
        }
        return std::nullopt;
    }

    bool openMore() {
        const Fragment& content = m_unplaced.content();
        const int openStart = m_unplaced.openStart();
        const int openEnd = m_unplaced.openEnd();
        const Fragment inner = contentAt(content, openStart);
        if (!inner.childCount() || inner.firstChild().isLeaf())
            return false;
        m_unplaced = Slice(content, openStart + 1,
                           std::max(openEnd, inner.size() + openStart >= content.size() - openEnd
                                                 ? openStart + 1
                                                 : 0));
        return true;
    }

    void dropNode() {
        const Fragment& content = m_unplaced.content();
        const int openStart = m_unplaced.openStart();
        const int openEnd = m_unplaced.openEnd();
        const Fragment inner = contentAt(content, openStart);
        if (inner.childCount() <= 1 && openStart > 0) {
            const bool openAtEnd = content.size() - openStart <= openStart + inner.size();
            m_unplaced = Slice(dropFromFragment(content, openStart - 1, 1), openStart - 1,
                               openAtEnd ? openStart - 1 : openEnd);
        } else {
            m_unplaced = Slice(dropFromFragment(content, openStart, 1), openStart, openEnd);
        }
    }

    void placeNodes(const Fittable& fit) {
        while (depth() > fit.frontierDepth)
            closeFrontierNode();
        if (fit.wrap)
            for (NodeType type : *fit.wrap)
                openFrontierNode(type, {}, Fragment());

        const Slice slice = m_unplaced;
        const Fragment fragment = fit.parent ? fit.parent->content() : slice.content();
        const int openStart = slice.openStart() - fit.sliceDepth;
        int taken = 0;
        std::vector<Node> add;
        ContentMatch match = m_frontier[size_t(fit.frontierDepth)].match;
        const NodeType type = m_frontier[size_t(fit.frontierDepth)].type;
        if (fit.inject) {
            for (const Node& child : *fit.inject)
                add.push_back(child);
            match = *match.matchFragment(*fit.inject);
        }
        // Open nodes at the end of the fragment: 0 means its parent is open, below 0 none.
        int openEndCount =
            (fragment.size() + fit.sliceDepth) - (slice.content().size() - slice.openEnd());
        while (taken < fragment.childCount()) {
            const Node& next = fragment.child(taken);
            auto matches = match.matchType(next.type());
            if (!matches)
                break;
            ++taken;
            // Open nodes that would stay empty are dropped.
            if (taken > 1 || openStart == 0 || next.content().size()) {
                match = *matches;
                add.push_back(closeNodeStart(next.withMarks(allowedMarks(type, next.marks())),
                                             taken == 1 ? openStart : 0,
                                             taken == fragment.childCount() ? openEndCount : -1));
            }
        }
        const bool toEnd = taken == fragment.childCount();
        if (!toEnd)
            openEndCount = -1;

        m_placed = addToFragment(m_placed, fit.frontierDepth, Fragment(std::move(add)));
        m_frontier[size_t(fit.frontierDepth)].match = match;

        if (toEnd && openEndCount < 0 && fit.parent &&
            fit.parent->type() == m_frontier.back().type && m_frontier.size() > 1)
            closeFrontierNode();

        Fragment cur = fragment;
        for (int i = 0; i < openEndCount; ++i) {
            const Node node = cur.lastChild();
            m_frontier.push_back({node.type(), node.contentMatchAt(node.childCount())});
            cur = node.content();
        }

        if (!toEnd)
            m_unplaced = Slice(dropFromFragment(slice.content(), fit.sliceDepth, taken),
                               slice.openStart(), slice.openEnd());
        else if (fit.sliceDepth == 0)
            m_unplaced = Slice();
        else
            m_unplaced =
                Slice(dropFromFragment(slice.content(), fit.sliceDepth - 1, 1), fit.sliceDepth - 1,
                      openEndCount < 0 ? slice.openEnd() : fit.sliceDepth - 1);
    }

    int mustMoveInline() {
        if (!m_to.parent().isTextblock())
            return -1;
        const FrontierEntry& top = m_frontier.back();
        if (!isTextblockType(top.type) ||
            !contentAfterFits(m_to, m_to.depth(), top.type, top.match, After::Child))
            return -1;
        if (m_to.depth() == depth()) {
            auto level = findCloseLevel(m_to);
            if (level && level->depth == depth())
                return -1;
        }
        int d = m_to.depth();
        int after = m_to.after(d);
        while (d > 1 && after == m_to.end(--d))
            ++after;
        return after;
    }

    struct CloseLevel {
        int depth;
        Fragment fit;
        ResolvedPos move;
    };

    std::optional<CloseLevel> findCloseLevel(const ResolvedPos& to) const {
        for (int i = std::min(depth(), to.depth()); i >= 0; --i) {
            const auto& [type, match] = m_frontier[size_t(i)];
            const bool dropInner =
                i < to.depth() && to.end(i + 1) == to.pos() + (to.depth() - (i + 1));
            auto fit =
                contentAfterFits(to, i, type, match, dropInner ? After::ChildEnd : After::Child);
            if (!fit)
                continue;
            bool ok = true;
            for (int d = i - 1; d >= 0 && ok; --d) {
                const auto& [outerType, outerMatch] = m_frontier[size_t(d)];
                auto matches = contentAfterFits(to, d, outerType, outerMatch, After::ChildEnd);
                if (!matches || matches->childCount())
                    ok = false;
            }
            if (!ok)
                continue;
            return CloseLevel{i, *fit, dropInner ? to.doc().resolve(to.after(i + 1)) : to};
        }
        return std::nullopt;
    }

    std::optional<ResolvedPos> close(const ResolvedPos& to) {
        auto level = findCloseLevel(to);
        if (!level)
            return std::nullopt;
        while (depth() > level->depth)
            closeFrontierNode();
        if (level->fit.childCount())
            m_placed = addToFragment(m_placed, level->depth, level->fit);
        const ResolvedPos& moved = level->move;
        for (int d = level->depth + 1; d <= moved.depth(); ++d) {
            const Node& node = moved.node(d);
            auto add = ContentMatch::start(node.type())
                           .fillBefore(node.content(), FillTo::ValidEnd, moved.index(d));
            openFrontierNode(node.type(), node.attrs(), add.value_or(Fragment()));
        }
        return moved;
    }

    void openFrontierNode(NodeType type, const Attrs& attrs, const Fragment& content) {
        FrontierEntry& top = m_frontier.back();
        top.match = *top.match.matchType(type);
        m_placed =
            addToFragment(m_placed, depth(), Fragment::from(Node::create(type, attrs, content)));
        m_frontier.push_back({type, ContentMatch::start(type)});
    }

    void closeFrontierNode() {
        const FrontierEntry open = m_frontier.back();
        m_frontier.pop_back();
        auto add = open.match.fillBefore(Fragment(), FillTo::ValidEnd);
        if (add && add->childCount())
            m_placed = addToFragment(m_placed, int(m_frontier.size()), *add);
    }

    ResolvedPos m_from;
    ResolvedPos m_to;
    Slice m_unplaced;
    std::vector<FrontierEntry> m_frontier;
    Fragment m_placed;
};

} // namespace

StepPtr replaceStep(const Node& doc, int from, int to, const Slice& slice) {
    if (from == to && !slice.size())
        return nullptr;
    const ResolvedPos rFrom = doc.resolve(from);
    const ResolvedPos rTo = doc.resolve(to);
    if (!slice.openStart() && !slice.openEnd() && rFrom.start() == rTo.start() &&
        rFrom.parent().canReplace(rFrom.index(), rTo.index(), slice.content()))
        return std::make_shared<ReplaceStep>(from, to, slice);
    return Fitter(rFrom, rTo, slice).fit();
}

} // namespace zorel::editor
