#pragma once

#include <cstddef>
#include <vector>

namespace zorel::editor {

// Where a position ends up after a change, and whether the content around it was deleted.
struct MapResult {
    int pos;
    bool deleted;       // the side the position sticks to was deleted
    bool deletedBefore; // the content before the position was deleted
    bool deletedAfter;  // the content after the position was deleted
    bool deletedAcross; // the position sat inside a deleted range
};

// How one step moves positions: a list of replaced ranges (start, old size, new size).
class StepMap {
public:
    StepMap() = default;
    explicit StepMap(std::vector<int> ranges) : m_ranges(std::move(ranges)) {}

    // assoc < 0 keeps a position at a replaced range's start, assoc > 0 moves it past the
    // inserted content.
    MapResult mapResult(int pos, int assoc = 1) const;
    int map(int pos, int assoc = 1) const { return mapResult(pos, assoc).pos; }
    StepMap inverted() const {
        StepMap map(m_ranges);
        map.m_inverted = !m_inverted;
        return map;
    }

    // Calls f(oldStart, oldEnd, newStart, newEnd) for each changed range.
    template <typename F> void forEach(F f) const {
        const int oldIndex = m_inverted ? 2 : 1;
        const int newIndex = m_inverted ? 1 : 2;
        int diff = 0;
        for (std::size_t i = 0; i < m_ranges.size(); i += 3) {
            const int start = m_ranges[i];
            const int oldStart = start - (m_inverted ? diff : 0);
            const int newStart = start + (m_inverted ? 0 : diff);
            const int oldSize = m_ranges[i + std::size_t(oldIndex)];
            const int newSize = m_ranges[i + std::size_t(newIndex)];
            f(oldStart, oldStart + oldSize, newStart, newStart + newSize);
            diff += newSize - oldSize;
        }
    }

private:
    std::vector<int> m_ranges;
    bool m_inverted = false;
};

struct ChangedRange {
    int from;
    int to;
};

// A chain of step maps, mapping through each in turn.
class Mapping {
public:
    Mapping() = default;
    explicit Mapping(std::vector<StepMap> maps) : m_maps(std::move(maps)) {}

    const std::vector<StepMap>& maps() const { return m_maps; }
    void appendMap(const StepMap& map) { m_maps.push_back(map); }
    void appendMapping(const Mapping& other);
    Mapping slice(int from, int to = -1) const;

    MapResult mapResult(int pos, int assoc = 1) const;
    int map(int pos, int assoc = 1) const { return mapResult(pos, assoc).pos; }

private:
    std::vector<StepMap> m_maps;
};

// The ranges of the final document that the mapping's steps wrote, overlapping ones merged,
// in document order. Linear in the steps as long as the changes stay in a few places.
std::vector<ChangedRange> changedRanges(const Mapping& mapping);

} // namespace zorel::editor
