/*
 * Maps document positions through replaced ranges. A StepMap walks its (start, old size, new size)
 * triplets and carries the size change of the ranges before the position. A Mapping feeds each
 * StepMap's output position into the next one and ORs their deletion flags. changedRanges builds
 * on both: it carries the ranges written so far forward through each later map and merges them
 * with that map's own ranges.
 */
#include "editor/model/step_map.h"

#include <algorithm>

namespace zorel::editor {

// Example with ranges {5, 2, 4}: position 3 stops before the range and stays 3. Position 6 lies
// inside it, so assoc 1 gives 5 + 4 = 9 and assoc -1 gives 5. Position 10 lies past the end at 7
// and becomes 10 + 2 = 12.
MapResult StepMap::mapResult(int pos, int assoc) const {
    int diff = 0;
    const int oldIndex = m_inverted ? 2 : 1;
    const int newIndex = m_inverted ? 1 : 2;
    for (std::size_t i = 0; i < m_ranges.size(); i += 3) {
        // When inverted, the stored starts are old-document starts and diff holds the reversed
        // size changes, so subtracting diff gives the start in the coordinates being mapped from.
        const int start = m_ranges[i] - (m_inverted ? diff : 0);
        if (start > pos)
            break;
        const int oldSize = m_ranges[i + std::size_t(oldIndex)];
        const int newSize = m_ranges[i + std::size_t(newIndex)];
        const int end = start + oldSize;
        if (pos <= end) {
            const int side = !oldSize ? assoc : pos == start ? -1 : pos == end ? 1 : assoc;
            const int result = start + diff + (side < 0 ? 0 : newSize);
            MapResult mapped{result, false, false, false, false};
            mapped.deletedAfter = pos == start && oldSize > 0;
            mapped.deletedBefore = pos == end && oldSize > 0;
            mapped.deletedAcross = pos != start && pos != end;
            mapped.deleted = assoc < 0 ? pos != start : pos != end;
            return mapped;
        }
        diff += newSize - oldSize;
    }
    return MapResult{pos + diff, false, false, false, false};
}

void Mapping::appendMapping(const Mapping& other) {
    m_maps.insert(m_maps.end(), other.m_maps.begin(), other.m_maps.end());
}

Mapping Mapping::slice(int from, int to) const {
    if (to < 0)
        to = int(m_maps.size());
    return Mapping(std::vector<StepMap>(m_maps.begin() + from, m_maps.begin() + to));
}

MapResult Mapping::mapResult(int pos, int assoc) const {
    MapResult result{pos, false, false, false, false};
    for (const StepMap& map : m_maps) {
        const MapResult step = map.mapResult(result.pos, assoc);
        result.pos = step.pos;
        result.deleted |= step.deleted;
        result.deletedBefore |= step.deletedBefore;
        result.deletedAfter |= step.deletedAfter;
        result.deletedAcross |= step.deletedAcross;
    }
    return result;
}

std::vector<ChangedRange> changedRanges(const Mapping& mapping) {
    std::vector<ChangedRange> ranges;
    for (const StepMap& map : mapping.maps()) {
        for (ChangedRange& range : ranges) {
            // Earlier ranges grow over content inserted at their edges, because from maps with -1
            // and to maps with +1.
            range.from = map.map(range.from, -1);
            range.to = map.map(range.to, 1);
        }
        map.forEach([&](int, int, int newFrom, int newTo) { ranges.push_back({newFrom, newTo}); });
        if (ranges.size() < 2)
            continue;
        std::sort(ranges.begin(), ranges.end(),
                  [](const ChangedRange& a, const ChangedRange& b) { return a.from < b.from; });
        std::vector<ChangedRange> merged{ranges.front()};
        for (size_t i = 1; i < ranges.size(); ++i) {
            if (ranges[i].from <= merged.back().to)
                merged.back().to = std::max(merged.back().to, ranges[i].to);
            else
                merged.push_back(ranges[i]);
        }
        ranges = std::move(merged);
    }
    return ranges;
}

} // namespace zorel::editor
