/*
 * Tests how wiki links are found and kept current. wikiLinkMarkers finds each "[[…]]" lying wholly
 * in one text run and gives its target, and WikiLinkMarkerSet keeps those markers current through
 * transactions while reporting the ranges where they had to change. shown turns markers into
 * covered text and target so that failures are readable. movedAlong and patched model a decoration
 * layer that maps markers through a change and then repairs the reported ranges. A seeded random
 * test checks the set, and those ranges, against a full rescan after every change.
 */
#include "editor/commands/wiki_link_markers.h"

#include "builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zorel::editor::commands {
namespace {

using namespace test;

// A marker as the text it covers and its target.
using Shown = std::pair<QString, QString>;

// textBetween with empty separators gives exactly the characters the marker covers.
std::vector<Shown> shown(const Node& doc, const WikiLinkMarkers& markers) {
    std::vector<Shown> result;
    for (const WikiLinkMarker& marker : markers)
        result.emplace_back(doc.textBetween(marker.from, marker.to, {}, {}), marker.target);
    return result;
}

// The target is what comes before the first bar, trimmed. Anchors and empty aliases give no
// marker, and an extra leading "[" joins the target. A mark boundary or hard break inside breaks
// the link, but a link wholly in bold or inline code counts. In a code block, a newline is allowed
// only after the bar.
TEST(WikiLinkMarkersTest, EveryLinkWhollyInsideOneRunIsAMarker) {
    struct Case {
        const char* name;
        Doc d;
        std::vector<Shown> markers;
    };
    const std::vector<Case> cases = {
        {"plain", doc(p("[[Alpha]]")), {{"[[Alpha]]", "Alpha"}}},
        {"spaces trimmed", doc(p("x [[ Alpha ]] y")), {{"[[ Alpha ]]", "Alpha"}}},
        {"alias", doc(p("[[Alpha|see here]]")), {{"[[Alpha|see here]]", "Alpha"}}},
        {"heading anchor", doc(p("[[Alpha#Intro]]")), {}},
        {"anchor only", doc(p("[[#Intro]]")), {}},
        {"empty", doc(p("[[]]")), {}},
        {"alias with bars", doc(p("[[a|b|c]]")), {{"[[a|b|c]]", "a"}}},
        {"third bracket", doc(p("[[[Alpha]]")), {{"[[[Alpha]]", "[Alpha"}}},
        {"only spaces", doc(p("[[ ]]")), {{"[[ ]]", ""}}},
        {"empty alias", doc(p("[[a|]]")), {}},
        {"unclosed", doc(p("[[Alpha] and [[Beta")), {}},
        {"two in a row", doc(p("[[a]] and [[b|c]]")), {{"[[a]]", "a"}, {"[[b|c]]", "b"}}},
        {"bold middle", doc(p("[[Al", strong("ph"), "a]]")), {}},
        {"hard break inside", doc(p("[[Al", br(), "pha]]")), {}},
        {"wholly bold", doc(p("see ", strong("[[Alpha]]"))), {{"[[Alpha]]", "Alpha"}}},
        {"inline code", doc(p(code("[[Alpha]]"))), {{"[[Alpha]]", "Alpha"}}},
        {"code block lines",
         doc(pre("x = [[Alpha]]\n[[Beta|b\nc]]\n[[a\nb]]")),
         {{"[[Alpha]]", "Alpha"}, {"[[Beta|b\nc]]", "Beta"}}},
        {"nested blocks",
         doc(h1("[[T]]"), ul(li(p("[[L]]"), blockquote(p("[[Q]]"))))),
         {{"[[T]]", "T"}, {"[[L]]", "L"}, {"[[Q]]", "Q"}}},
    };
    for (const auto& c : cases) {
        const WikiLinkMarkers markers = wikiLinkMarkers(c.d.node);
        EXPECT_EQ(shown(c.d.node, markers), c.markers) << c.name;
    }
}

// What the editor's decorations become when they are only moved through a change.
WikiLinkMarkers movedAlong(const WikiLinkMarkers& markers, const Mapping& mapping) {
    // The start maps with association 1 and the end with -1, so text inserted exactly at either
    // edge stays outside. For example, two characters inserted at the start of a marker covering
    // 4–13 move it to 6–15. A marker is dropped when both of its ends were deleted across, or when
    // it has collapsed.
    WikiLinkMarkers moved;
    for (const WikiLinkMarker& marker : markers) {
        const MapResult from = mapping.mapResult(marker.from, 1);
        const MapResult to = mapping.mapResult(marker.to, -1);
        if (!(from.deletedAcross && to.deletedAcross) && from.pos < to.pos)
            moved.push_back({from.pos, to.pos, marker.target});
    }
    return moved;
}

// What a follower of the changes (the editor's decoration layer) holds after putting the
// fresh markers in place of the moved ones in each range a change reported.
WikiLinkMarkers patched(WikiLinkMarkers moved, const std::vector<std::pair<int, int>>& ranges,
                        const WikiLinkMarkers& whole) {
    // For each reported range, moved markers overlapping it are replaced by the fresh markers that
    // overlap it, and the result is then sorted by start.
    for (const auto& [from, to] : ranges) {
        std::erase_if(moved, [&](const WikiLinkMarker& m) { return m.from < to && m.to > from; });
        for (const WikiLinkMarker& marker : whole)
            if (marker.from < to && marker.to > from)
                moved.push_back(marker);
    }
    std::sort(moved.begin(), moved.end(),
              [](const WikiLinkMarker& a, const WikiLinkMarker& b) { return a.from < b.from; });
    return moved;
}

// Random typing, deleting, splitting, joining and bolding in a document full of links: the
// markers kept change by change are always those of the whole document, and the blocks a
// change reports are exactly enough to bring moved markers up to date: none when moving
// them along is right.
TEST(WikiLinkMarkersTest, KeptUpToDateChangeByChange) {
    // The fixed seed makes every run take the same 600 rounds.
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    const QStringList pieces = {"[[", "]]", "|", "#", "a", " ", "Alpha", "[[Beta]]", "\n"};

    Doc start = doc(p("see [[Alpha]] and [[Beta|b]]"), ul(li(p("[[Gamma]] x"))), pre("[[Code]]"),
                    p("[[A", strong("l"), "pha]]"));
    EditorState state = EditorState::create(start.node);
    WikiLinkMarkerSet set(state.doc());
    for (int round = 0; round < 600; ++round) {
        const Node& doc = state.doc();
        const int size = doc.content().size();
        Transaction tr = state.tr();
        const int a = pick(0, size);
        // The range starts anywhere in the document and runs up to 12 positions on, clamped to the
        // document's end.
        const int b = std::min(size, a + pick(0, 12));
        // A random change that does not fit the document throws ReplaceError, and that round is
        // skipped.
        try {
            switch (pick(0, 4)) {
            case 0:
            case 1:
                tr.insertText(pieces[pick(0, int(pieces.size()) - 1)], a, a);
                break;
            case 2:
                tr.deleteRange(a, b);
                break;
            case 3:
                tr.addMark(a, b, Mark::create(MarkType::Bold));
                break;
            case 4:
                // Splitting is only tried where the position lies in a textblock.
                if (doc.resolve(a).parent().isTextblock())
                    tr.split(a);
                break;
            }
        } catch (const ReplaceError&) {
            continue; // not a change this document can take
        }
        // Taken before set.apply, from the markers as they stood before this change.
        const WikiLinkMarkers moved = movedAlong(set.markers(), tr.mapping());
        const std::vector<std::pair<int, int>> changed = set.apply(tr);
        state = state.apply(tr);
        const WikiLinkMarkers whole = wikiLinkMarkers(state.doc());
        // The shown comparison runs first, so that a failure prints readable text before the exact
        // comparison.
        ASSERT_EQ(shown(state.doc(), set.markers()), shown(state.doc(), whole)) << round;
        ASSERT_EQ(set.markers(), whole) << round;
        // A change reports no ranges exactly when mapping the old markers already gives the right
        // ones.
        ASSERT_EQ(changed.empty(), moved == whole) << round;
        ASSERT_EQ(patched(moved, changed, whole), whole) << round;
        for (const auto& [from, to] : changed) {
            const std::span<const WikiLinkMarker> in = set.markersIn(from, to);
            ASSERT_EQ(WikiLinkMarkers(in.begin(), in.end()), patched({}, {{from, to}}, whole))
                << round;
            // Every reported range is needed: within it, the moved markers differ from the fresh
            // ones.
            ASSERT_NE(patched({}, {{from, to}}, moved), patched({}, {{from, to}}, whole)) << round;
        }
    }
}

} // namespace
} // namespace zorel::editor::commands
