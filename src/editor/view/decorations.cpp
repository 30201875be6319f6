#include "editor/view/decorations.h"

namespace zorel::editor::view {

namespace {

bool startsBefore(const InlineDecoration& a, const InlineDecoration& b) {
    return a.from < b.from;
}

int longestOf(const InlineDecorations& decorations) {
    int longest = 0;
    for (const InlineDecoration& decoration : decorations)
        longest = std::max(longest, decoration.to - decoration.from);
    return longest;
}

// The ranges of the decorations that are in one list and not in the other; both lists are
// in order of where they start. A decoration in both looks the same before and after, so
// only the others need painting again.
std::vector<PositionRange> differences(const InlineDecorations& before,
                                       const InlineDecorations& after) {
    std::vector<PositionRange> changed;
    auto old = before.begin();
    auto fresh = after.begin();
    // Start by start: those that start at one place are few, and are matched pairwise.
    while (old != before.end() || fresh != after.end()) {
        const int at = old == before.end()    ? fresh->from
                       : fresh == after.end() ? old->from
                                              : std::min(old->from, fresh->from);
        const auto oldEnd =
            std::find_if(old, before.end(), [&](const auto& d) { return d.from != at; });
        const auto freshEnd =
            std::find_if(fresh, after.end(), [&](const auto& d) { return d.from != at; });
        std::vector<bool> matched(size_t(freshEnd - fresh), false);
        for (; old != oldEnd; ++old) {
            size_t i = 0;
            while (i < matched.size() && (matched[i] || !(fresh[i] == *old)))
                ++i;
            if (i < matched.size())
                matched[i] = true;
            else
                changed.emplace_back(old->from, old->to);
        }
        for (size_t i = 0; i < matched.size(); ++i)
            if (!matched[i])
                changed.emplace_back(fresh[i].from, fresh[i].to);
        fresh = freshEnd;
    }
    return changed;
}

} // namespace

DecorationSet::DecorationSet(InlineDecorations decorations) : m_items(std::move(decorations)) {
    std::stable_sort(m_items.begin(), m_items.end(), startsBefore);
    m_longest = longestOf(m_items);
}

void DecorationSet::map(const Mapping& mapping) {
    // In place: a keystroke in a long note moves thousands of markers, and copying each
    // (with its strings and data) would cost more than the keystroke itself. Starts keep
    // their order through a mapping, so the set stays sorted.
    auto kept = m_items.begin();
    m_longest = 0;
    for (InlineDecoration& decoration : m_items) {
        const MapResult from = mapping.mapResult(decoration.from, 1);
        const MapResult to = mapping.mapResult(decoration.to, -1);
        if ((from.deletedAcross && to.deletedAcross) || from.pos >= to.pos)
            continue;
        decoration.from = from.pos;
        decoration.to = to.pos;
        m_longest = std::max(m_longest, to.pos - from.pos);
        if (&*kept != &decoration)
            *kept = std::move(decoration);
        ++kept;
    }
    m_items.erase(kept, m_items.end());
}

std::vector<PositionRange> DecorationSet::replace(int from, int to, InlineDecorations fresh) {
    std::stable_sort(fresh.begin(), fresh.end(), startsBefore);

    // Take out the old decorations that overlap the range; in a layer whose decorations
    // overlap one another, those may lie between others that stay.
    auto first = std::partition_point(m_items.begin(), m_items.end(), [&](const auto& each) {
        return each.from <= from - m_longest;
    });
    auto last = std::partition_point(first, m_items.end(),
                                     [&](const auto& each) { return each.from < to; });
    auto removedFrom = std::stable_partition(first, last, [&](const InlineDecoration& each) {
        return each.to <= from; // stays: it ends before the range
    });
    InlineDecorations removed(std::make_move_iterator(removedFrom), std::make_move_iterator(last));
    m_items.erase(removedFrom, last);

    std::vector<PositionRange> changed = differences(removed, fresh);
    if (fresh.empty())
        return changed;
    m_longest = std::max(m_longest, longestOf(fresh));
    auto at = std::upper_bound(m_items.begin(), m_items.end(), fresh.front(), startsBefore);
    const bool fitsThere = at == m_items.end() || fresh.back().from <= at->from;
    m_items.insert(at, std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    if (!fitsThere) // fresh decorations that reach past the range: order the whole set again
        std::stable_sort(m_items.begin(), m_items.end(), startsBefore);
    return changed;
}

std::vector<PositionRange> DecorationSet::assign(InlineDecorations fresh) {
    std::stable_sort(fresh.begin(), fresh.end(), startsBefore);
    std::vector<PositionRange> changed = differences(m_items, fresh);
    m_items = std::move(fresh);
    m_longest = longestOf(m_items);
    return changed;
}

const DecorationSet& DecorationLayers::layer(const QString& name) const {
    static const DecorationSet none;
    for (const auto& [each, set] : m_layers)
        if (each == name)
            return set;
    return none;
}

DecorationSet& DecorationLayers::layer(const QString& name) {
    for (auto& [each, set] : m_layers)
        if (each == name)
            return set;
    return m_layers.emplace_back(name, DecorationSet()).second;
}

bool DecorationLayers::empty() const {
    return std::all_of(m_layers.begin(), m_layers.end(),
                       [](const auto& each) { return each.second.empty(); });
}

void DecorationLayers::map(const Mapping& mapping) {
    for (auto& [name, set] : m_layers)
        set.map(mapping);
}

void DecorationLayers::clear() {
    for (auto& [name, set] : m_layers)
        set = DecorationSet();
}

} // namespace zorel::editor::view
