#include "editor/commands/wiki_link_markers.h"

#include "editor/commands/wiki_link_syntax.h"
#include "editor/model/step.h"

#include <algorithm>

namespace zorel::editor::commands {

namespace {

using Range = std::pair<int, int>;

void addMarkersOfTextblock(const Node& block, int contentStart, WikiLinkMarkers& markers) {
    int pos = contentStart;
    for (const Node& child : block.content()) {
        if (child.isText()) {
            for (WikiLinkMatch& link : findWikiLinks(child.textValue()))
                markers.push_back({pos + link.from, pos + link.to, std::move(link.target)});
        }
        pos += child.nodeSize();
    }
}

// Calls `visit(block, contentStart)` for every text block whose content overlaps [from, to]
// (a collapsed range: the block that holds the position). Finds the first child by its
// position, so that a long document costs only the blocks in the range.
template <typename Visit>
void visitTextblocksIn(const Node& node, int contentStart, int from, int to, const Visit& visit) {
    const Fragment& content = node.content();
    const int size = content.size();
    if (size == 0)
        return;
    const int localFrom = std::clamp(from - contentStart, 0, size);
    const Fragment::IndexAt first = content.findIndex(localFrom);
    int childStart = contentStart + first.offset;
    for (int i = first.index; i < content.childCount(); ++i) {
        const Node& child = content.child(i);
        const int childEnd = childStart + child.nodeSize();
        if (childStart >= to) // from here on the children lie after the range
            break;
        if (childEnd > from) {
            if (child.isTextblock())
                visit(child, childStart + 1);
            else if (!child.isLeaf())
                visitTextblocksIn(child, childStart + 1, from, to, visit);
        }
        childStart = childEnd;
    }
}

// The ranges one step touched, in the document right after it.
void addStepRanges(const Step& step, std::vector<Range>& ranges) {
    if (auto* add = dynamic_cast<const AddMarkStep*>(&step)) {
        ranges.emplace_back(add->from, add->to);
    } else if (auto* remove = dynamic_cast<const RemoveMarkStep*>(&step)) {
        ranges.emplace_back(remove->from, remove->to);
    } else {
        // Replacements (around a kept gap too): the new content. Attribute steps change no
        // text and have an empty map.
        step.getMap().forEach(
            [&](int, int, int newStart, int newEnd) { ranges.emplace_back(newStart, newEnd); });
    }
}

// Where the markers sit among the sorted, non-overlapping markers: the first that ends after
// `from` up to the first that starts at or after `to`.
std::pair<WikiLinkMarkers::const_iterator, WikiLinkMarkers::const_iterator>
markersOverlapping(const WikiLinkMarkers& markers, int from, int to) {
    auto begin = std::partition_point(markers.begin(), markers.end(),
                                      [&](const WikiLinkMarker& m) { return m.to <= from; });
    auto end = std::partition_point(begin, markers.end(),
                                    [&](const WikiLinkMarker& m) { return m.from < to; });
    return {begin, end};
}

} // namespace

WikiLinkMarkers wikiLinkMarkers(const Node& doc) {
    WikiLinkMarkers markers;
    doc.descendants([&](const Node& node, int pos, const Node*, int) {
        if (!node.isTextblock())
            return true;
        addMarkersOfTextblock(node, pos + 1, markers);
        return false;
    });
    return markers;
}

std::vector<Range> changedRanges(const Transform& tr) {
    std::vector<Range> ranges;
    const auto& steps = tr.steps();
    for (size_t i = 0; i < steps.size(); ++i) {
        std::vector<Range> own;
        addStepRanges(*steps[i], own);
        const Mapping later = tr.mapping().slice(int(i) + 1);
        for (const auto& [from, to] : own) {
            const int mappedFrom = later.map(from, -1);
            ranges.emplace_back(mappedFrom, std::max(mappedFrom, later.map(to, 1)));
        }
    }
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

std::span<const WikiLinkMarker> WikiLinkMarkerSet::markersIn(int from, int to) const {
    const auto [begin, end] = markersOverlapping(m_markers, from, to);
    return {begin, end};
}

std::vector<Range> WikiLinkMarkerSet::apply(const Transform& tr) {
    if (!tr.docChanged())
        return {};
    // Moved as the editor moves decorations: both ends stay inside the text they cover, and
    // a marker whose text went entirely goes with it.
    WikiLinkMarkers moved;
    moved.reserve(m_markers.size());
    for (WikiLinkMarker& marker : m_markers) {
        const MapResult from = tr.mapping().mapResult(marker.from, 1);
        const MapResult to = tr.mapping().mapResult(marker.to, -1);
        if (from.deletedAcross && to.deletedAcross)
            continue;
        if (from.pos < to.pos)
            moved.push_back({from.pos, to.pos, std::move(marker.target)});
    }
    m_markers = std::move(moved);

    // The text blocks the change touched, each once, in order.
    struct Block {
        int start; // of its content
        int end;
        Node node;
    };
    std::vector<Block> blocks;
    for (const auto& [from, to] : changedRanges(tr)) {
        visitTextblocksIn(tr.doc(), 0, from, to, [&](const Node& block, int contentStart) {
            blocks.push_back({contentStart, contentStart + block.content().size(), block});
        });
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const Block& a, const Block& b) { return a.start < b.start; });
    blocks.erase(std::unique(blocks.begin(), blocks.end(),
                             [](const Block& a, const Block& b) { return a.start == b.start; }),
                 blocks.end());

    std::vector<Range> changed;
    std::vector<WikiLinkMarkers> fresh(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto& [start, end, node] = blocks[i];
        addMarkersOfTextblock(node, start, fresh[i]);
        const auto [oldBegin, oldEnd] = markersOverlapping(m_markers, start, end);
        if (!std::equal(oldBegin, oldEnd, fresh[i].begin(), fresh[i].end()))
            changed.emplace_back(start, end);
    }
    if (changed.empty())
        return {};

    WikiLinkMarkers rebuilt;
    rebuilt.reserve(m_markers.size() + 4);
    auto next = m_markers.begin();
    for (size_t i = 0; i < blocks.size(); ++i) {
        const int start = blocks[i].start;
        const int end = blocks[i].end;
        for (; next != m_markers.end() && next->to <= start; ++next)
            rebuilt.push_back(std::move(*next));
        while (next != m_markers.end() && next->from < end)
            ++next; // replaced by the block's fresh markers
        for (WikiLinkMarker& marker : fresh[i])
            rebuilt.push_back(std::move(marker));
    }
    for (; next != m_markers.end(); ++next)
        rebuilt.push_back(std::move(*next));
    m_markers = std::move(rebuilt);
    return changed;
}

} // namespace zorel::editor::commands
