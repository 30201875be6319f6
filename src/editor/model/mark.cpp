/*
 * Implements the operations on MarkSet, a list kept in ascending type order with at most one mark
 * per type. addMarkToSet is where order and exclusion are enforced, and normalizedMarkSet rebuilds
 * a list through it. The removals filter a copy and keep the remaining order as it stands.
 */
#include "editor/model/mark.h"

#include <algorithm>

namespace zorel::editor {

bool markExcludes(MarkType a, MarkType b) {
    // So a type always excludes itself, Code excludes every type but Link, and Link does not
    // exclude Code: code and a link can share a run.
    return a == b || (a == MarkType::Code && b != MarkType::Link);
}

MarkSet addMarkToSet(const MarkSet& set, const Mark& mark) {
    MarkSet result;
    result.reserve(set.size() + 1);
    bool placed = false;
    for (const Mark& other : set) {
        // An identical mark is already present, so the set is returned unchanged.
        if (other == mark)
            return set;
        // Drops a mark the new one excludes; with the same type but other attributes this is the
        // replacement.
        if (markExcludes(mark.type, other.type))
            continue;
        // Example: adding Bold to {Code} returns {Code} unchanged, since Code excludes Bold.
        if (markExcludes(other.type, mark.type))
            return set;
        // Inserts the new mark before the first mark of a higher type, keeping ascending order.
        if (!placed && other.type > mark.type) {
            result.append(mark);
            placed = true;
        }
        result.append(other);
    }
    if (!placed)
        result.append(mark);
    return result;
}

MarkSet removeMarkFromSet(const MarkSet& set, const Mark& mark) {
    MarkSet result = set;
    result.removeIf([&](const Mark& m) { return m == mark; });
    return result;
}

MarkSet removeMarkTypeFromSet(const MarkSet& set, MarkType type) {
    MarkSet result = set;
    result.removeIf([&](const Mark& m) { return m.type == type; });
    return result;
}

bool markInSet(const MarkSet& set, const Mark& mark) {
    return std::find(set.begin(), set.end(), mark) != set.end();
}

const Mark* findMarkType(const MarkSet& set, MarkType type) {
    for (const Mark& m : set)
        if (m.type == type)
            return &m;
    return nullptr;
}

MarkSet normalizedMarkSet(const MarkSet& marks) {
    // Most sets are already in rank order without exclusions; they are kept as they are.
    bool normalized = true;
    // An empty or one-mark set passes the loop and is returned as is.
    for (qsizetype i = 1; i < marks.size() && normalized; ++i)
        normalized = marks[i - 1].type < marks[i].type &&
                     !markExcludes(marks[i - 1].type, marks[i].type) &&
                     !markExcludes(marks[i].type, marks[i - 1].type);
    if (normalized)
        return marks;
    MarkSet result;
    // Each mark is added to those kept so far: a later mark of a type already seen replaces it,
    // and a mark that a kept one excludes is dropped.
    for (const Mark& m : marks)
        result = addMarkToSet(result, m);
    return result;
}

} // namespace zorel::editor
