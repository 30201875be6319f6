/*
 * Exercises DecorationSet, which keeps inline decorations in order of their starts. replace swaps
 * out every decoration that overlaps a range and reports the ranges of those that came or went.
 * map moves decorations through a Mapping of text edits, and forEachOverlapping visits those over
 * a range. A random test checks all of this against a plain list, and DecorationLayers is checked
 * to visit named sets in first-set order.
 */
#include "editor/view/decorations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace zorel::editor::view {
namespace {

// Makes a decoration from from to to with a style class, "a" unless one is given. The other fields
// keep their value-initialised defaults.
InlineDecoration decoration(int from, int to, const QString& styleClass = QStringLiteral("a")) {
    InlineDecoration made{};
    made.from = from;
    made.to = to;
    made.styleClass = styleClass;
    return made;
}

// Gives a total order by start, end and class. It is used both to sort the lists and for
// set_difference, which needs its inputs sorted by the same order.
bool byPlace(const InlineDecoration& a, const InlineDecoration& b) {
    return std::tie(a.from, a.to, a.styleClass) < std::tie(b.from, b.to, b.styleClass);
}

InlineDecorations sorted(InlineDecorations decorations) {
    std::sort(decorations.begin(), decorations.end(), byPlace);
    return decorations;
}

InlineDecorations overlapping(const DecorationSet& set, int from, int to) {
    InlineDecorations found;
    set.forEachOverlapping(from, to, [&](const InlineDecoration& d) { found.push_back(d); });
    return found;
}

TEST(DecorationSetTest, ReplacingARangeKeepsTheRestAndNamesOnlyWhatChanged) {
    DecorationSet set({decoration(40, 48), decoration(2, 9), decoration(20, 30),
                       decoration(22, 25, QStringLiteral("b"))});
    // The range [18, 32) holds two; one of them comes back as it was, one goes, one is new.
    const auto changed = set.replace(18, 32, {decoration(20, 30), decoration(26, 31)});
    EXPECT_EQ(std::set<PositionRange>(changed.begin(), changed.end()),
              (std::set<PositionRange>{{22, 25}, {26, 31}}));
    EXPECT_EQ(set.items(), (InlineDecorations{decoration(2, 9), decoration(20, 30),
                                              decoration(26, 31), decoration(40, 48)}));

    // Putting back what is there changes nothing; a new look on the same range does.
    EXPECT_TRUE(set.replace(0, 10, {decoration(2, 9)}).empty());
    // Same range, other class: the old and the new decoration are both named, so {2, 9} comes
    // twice.
    EXPECT_EQ(set.replace(0, 10, {decoration(2, 9, QStringLiteral("b"))}),
              (std::vector<PositionRange>{{2, 9}, {2, 9}}));
    // A decoration that reaches into the range from before it is replaced with the range.
    EXPECT_EQ(set.replace(28, 29, {}), (std::vector<PositionRange>{{20, 30}, {26, 31}}));
    // Both (20, 30) and (26, 31) overlapped [28, 29), so both went and were named; only the two
    // outside it remain.
    EXPECT_EQ(set.items(),
              (InlineDecorations{decoration(2, 9, QStringLiteral("b")), decoration(40, 48)}));
}

// Random replacing, moving through changes and looking up, against a plain list that is
// searched whole: the set holds the same decorations in order of their starts, finds exactly
// those over a range, and names the range of every decoration that came or went and of no
// other.
TEST(DecorationSetTest, AgreesWithAPlainListThroughRandomChanges) {
    std::mt19937 random(11);
    // Draws evenly from low to high, both included. The fixed seed repeats the same 2000 rounds on
    // every run.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    auto randomDecoration = [&](int limit) {
        const int from = pick(0, limit - 2);
        const int length = pick(0, 9) == 0 ? pick(1, 120) : pick(1, 12);
        return decoration(from, std::min(limit, from + length),
                          pick(0, 1) ? QStringLiteral("a") : QStringLiteral("b"));
    };

    int size = 300;
    InlineDecorations model;
    DecorationSet set;
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        switch (pick(0, 3)) {
        case 0:
        case 1: {
            const int from = pick(0, size);
            const int to = std::min(size, from + pick(0, 40));
            InlineDecorations fresh;
            for (int n = pick(0, 4); n > 0; --n) {
                InlineDecoration d = randomDecoration(size);
                // Each new decoration starts inside [from, to) and covers at least one position.
                // With an empty range it covers the single position at from.
                d.from = std::clamp(d.from, from, std::max(from, to - 1));
                d.to = std::clamp(d.to, d.from + 1, std::max(d.from + 1, to));
                fresh.push_back(d);
            }
            // Sometimes the new ones are the old ones: nothing changes then.
            InlineDecorations removed;
            // Overlap is half-open: a decoration that only touches the range at an end is neither
            // removed nor named.
            std::copy_if(model.begin(), model.end(), std::back_inserter(removed),
                         [&](const auto& d) { return d.from < to && d.to > from; });
            if (pick(0, 3) == 0)
                fresh = removed;
            std::erase_if(model, [&](const auto& d) { return d.from < to && d.to > from; });
            model.insert(model.end(), fresh.begin(), fresh.end());

            const auto changed = set.replace(from, to, fresh);
            // What changed: the decorations in one list and not in the other.
            const InlineDecorations before = sorted(removed);
            const InlineDecorations after = sorted(fresh);
            InlineDecorations gone, came;
            std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                                std::back_inserter(gone), byPlace);
            std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                                std::back_inserter(came), byPlace);
            // The expected ranges are those in one sorted list and not in the other, so a
            // decoration put back unchanged is not expected.
            std::set<PositionRange> expected;
            for (const auto& d : gone)
                expected.emplace(d.from, d.to);
            for (const auto& d : came)
                expected.emplace(d.from, d.to);
            ASSERT_EQ(std::set<PositionRange>(changed.begin(), changed.end()), expected);
            break;
        }
        case 2: {
            // Text typed or deleted somewhere.
            const int at = pick(0, size);
            // Deleting only while the size exceeds 150 keeps the document from running out.
            const bool deleting = size > 150 && pick(0, 1);
            const int deleted = deleting ? std::min(size - at, pick(1, 30)) : 0;
            const int inserted = deleting ? pick(0, 2) : pick(1, 12);
            const Mapping mapping({StepMap({at, deleted, inserted})});
            InlineDecorations moved;
            for (InlineDecoration d : model) {
                // The start maps with assoc 1 and the end with -1, so text typed at either edge
                // stays outside. (10, 20) stays (10, 20) after inserting 3 at 20, but becomes (13,
                // 23) after inserting 3 at 10. A decoration whose ends were both deleted across,
                // or that shrank to nothing, is dropped.
                const MapResult from = mapping.mapResult(d.from, 1);
                const MapResult to = mapping.mapResult(d.to, -1);
                if ((from.deletedAcross && to.deletedAcross) || from.pos >= to.pos)
                    continue;
                d.from = from.pos;
                d.to = to.pos;
                moved.push_back(d);
            }
            model = moved;
            set.map(mapping);
            size += inserted - deleted;
            break;
        }
        default: {
            const int from = pick(0, size);
            const int to = from + pick(0, 50);
            InlineDecorations expected;
            std::copy_if(model.begin(), model.end(), std::back_inserter(expected),
                         [&](const auto& d) { return d.from < to && d.to > from; });
            const InlineDecorations found = overlapping(set, from, to);
            ASSERT_TRUE(
                std::is_sorted(found.begin(), found.end(),
                               [](const auto& a, const auto& b) { return a.from < b.from; }));
            ASSERT_EQ(sorted(found), sorted(expected));
            break;
        }
        }
        // After every round the set lists its decorations by start and holds exactly what the
        // plain list holds.
        ASSERT_TRUE(std::is_sorted(set.items().begin(), set.items().end(),
                                   [](const auto& a, const auto& b) { return a.from < b.from; }));
        ASSERT_EQ(sorted(set.items()), sorted(model));
    }
}

TEST(DecorationLayersTest, LayersAreVisitedInTheOrderTheyWereFirstSet) {
    DecorationLayers layers;
    layers.layer(QStringLiteral("markers")).assign({decoration(5, 10, QStringLiteral("marker"))});
    layers.layer(QStringLiteral("hover")).assign({decoration(5, 10, QStringLiteral("hover"))});
    // Setting markers again keeps its place before hover, where it was first set.
    layers.layer(QStringLiteral("markers")).assign({decoration(5, 9, QStringLiteral("marker"))});
    QStringList order;
    layers.forEachOverlapping(0, 20, [&](const InlineDecoration& d) { order << d.styleClass; });
    EXPECT_EQ(order, (QStringList{QStringLiteral("marker"), QStringLiteral("hover")}));

    // Inserting three positions at 0 moves hover's start from 5 to 8.
    layers.map(Mapping({StepMap({0, 0, 3})}));
    EXPECT_EQ(layers.layer(QStringLiteral("hover")).items().front().from, 8);
    EXPECT_TRUE(layers.layer(QStringLiteral("never set")).empty());
    layers.clear();
    EXPECT_TRUE(layers.empty());
}

} // namespace
} // namespace zorel::editor::view
