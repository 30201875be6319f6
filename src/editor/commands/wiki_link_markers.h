#pragma once

// Where the wiki links of a document stand: every link that lies wholly inside one text run
// (a stretch of text with one set of marks, in any block, code included) is a marker.

#include "editor/model/transaction.h"

#include <QString>

#include <span>
#include <utility>
#include <vector>

namespace zorel::editor::commands {

struct WikiLinkMarker {
    int from; // document positions: the "[[" ...
    int to;   // ... and the end of the "]]"
    QString target;

    bool operator==(const WikiLinkMarker&) const = default;
};

using WikiLinkMarkers = std::vector<WikiLinkMarker>;

// The markers of the whole document, in document order.
WikiLinkMarkers wikiLinkMarkers(const Node& doc);

// The ranges of the document after `tr` that its steps touched (content replaced, marks or
// attributes changed), in document order.
std::vector<std::pair<int, int>> changedRanges(const Transform& tr);

// The markers of a document, kept up to date change by change: a change looks again only at
// the text blocks it touched and moves the other markers along, so that typing in a long
// note costs the same as typing in a short one.
class WikiLinkMarkerSet {
public:
    explicit WikiLinkMarkerSet(const Node& doc) : m_markers(wikiLinkMarkers(doc)) {}

    const WikiLinkMarkers& markers() const { return m_markers; }
    // The markers that overlap [from, to), in order.
    std::span<const WikiLinkMarker> markersIn(int from, int to) const;

    // Follows a change of the document. Returns the content ranges of the text blocks whose
    // markers are other than the old ones moved along with the change, in order: empty when
    // the markers only moved.
    std::vector<std::pair<int, int>> apply(const Transform& tr);
    // Starts again from a document that replaced the old one.
    void reset(const Node& doc) { m_markers = wikiLinkMarkers(doc); }

private:
    WikiLinkMarkers m_markers;
};

} // namespace zorel::editor::commands
