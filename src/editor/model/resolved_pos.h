#pragma once

#include "editor/model/node.h"

#include <functional>
#include <optional>
#include <vector>

namespace zorel::editor {

class NodeRange;

// A position with its context: the chain of ancestors, the child index at each depth and
// where each ancestor's content starts. Depth 0 is the document.
class ResolvedPos {
public:
    static ResolvedPos resolve(const Node& doc, int pos);

    int pos() const { return m_pos; }
    int depth() const { return int(m_path.size()) - 1; }
    int parentOffset() const { return m_parentOffset; }

    const Node& node(int depth) const { return m_path[size_t(depth)].node; }
    const Node& parent() const { return node(depth()); }
    const Node& doc() const { return node(0); }
    int index(int depth) const { return m_path[size_t(depth)].index; }
    int index() const { return index(depth()); }
    int indexAfter(int depth) const;
    int indexAfter() const { return indexAfter(depth()); }
    int start(int depth) const;
    int start() const { return start(depth()); }
    int end(int depth) const { return start(depth) + node(depth).content().size(); }
    int end() const { return end(depth()); }
    int before(int depth) const;
    int before() const { return before(depth()); }
    int after(int depth) const;
    int after() const { return after(depth()); }
    int textOffset() const { return m_pos - m_path.back().offset; }

    std::optional<Node> nodeAfter() const;
    std::optional<Node> nodeBefore() const;
    int posAtIndex(int index, int depth) const;

    // The marks that text inserted here would get.
    MarkSet marks() const;
    // The marks of the text after this position that continue up to `end`, for deletions.
    std::optional<MarkSet> marksAcross(const ResolvedPos& end) const;

    int sharedDepth(int pos) const;
    std::optional<NodeRange> blockRange(const ResolvedPos& other,
                                        const std::function<bool(const Node&)>& pred = {}) const;
    bool sameParent(const ResolvedPos& other) const {
        return m_pos - m_parentOffset == other.m_pos - other.m_parentOffset;
    }

private:
    struct Level {
        Node node;
        int index;
        int offset; // absolute position where the child at `index` starts
    };
    std::vector<Level> m_path;
    int m_pos = 0;
    int m_parentOffset = 0;
};

// A flat range of sibling nodes at one depth, between two resolved positions.
class NodeRange {
public:
    NodeRange(ResolvedPos from, ResolvedPos to, int depth)
        : m_from(std::move(from)), m_to(std::move(to)), m_depth(depth) {}
    const ResolvedPos& from() const { return m_from; }
    const ResolvedPos& to() const { return m_to; }
    int depth() const { return m_depth; }
    int start() const { return m_from.before(m_depth + 1); }
    int end() const { return m_to.after(m_depth + 1); }
    const Node& parent() const { return m_from.node(m_depth); }
    int startIndex() const { return m_from.index(m_depth); }
    int endIndex() const { return m_to.indexAfter(m_depth); }

private:
    ResolvedPos m_from, m_to;
    int m_depth;
};

} // namespace zorel::editor
