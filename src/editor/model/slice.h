#pragma once

#include "editor/model/node.h"

#include <optional>

namespace zorel::editor {

class ResolvedPos;

// A piece cut out of a document: a fragment whose first and last nodes may be open (cut
// through) to the given depths, so that it can be joined into the nodes around a gap.
class Slice {
public:
    Slice() = default;
    Slice(Fragment content, int openStart, int openEnd)
        : m_content(std::move(content)), m_openStart(openStart), m_openEnd(openEnd) {}

    const Fragment& content() const { return m_content; }
    int openStart() const { return m_openStart; }
    int openEnd() const { return m_openEnd; }
    int size() const { return m_content.size() - m_openStart - m_openEnd; }
    bool isEmpty() const { return size() == 0 && m_content.size() == 0; }

    std::optional<Slice> insertAt(int pos, const Fragment& fragment) const;
    Slice removeBetween(int from, int to) const;
    // The fragment as a slice open as deep as its first and last nodes go, so that pasted
    // text blocks join the blocks around the insertion.
    static Slice maxOpen(const Fragment& fragment);

    bool operator==(const Slice& other) const {
        return m_content == other.m_content && m_openStart == other.m_openStart &&
               m_openEnd == other.m_openEnd;
    }

private:
    Fragment m_content;
    int m_openStart = 0;
    int m_openEnd = 0;
};

// Replaces the range between two positions of one document with the slice, joining open
// nodes; throws ReplaceError when the result breaks a content rule.
Node replaceInDocument(const ResolvedPos& from, const ResolvedPos& to, const Slice& slice);

} // namespace zorel::editor
