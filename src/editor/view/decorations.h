#pragma once

#include "editor/model/step_map.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

namespace zorel::editor::view {

// A look laid over a range of inline content, without changing the document: a wiki-link
// marker, the range typed for a suggestion. `styleClass` names it for the code that set it
// ("wikilink-marker", "suggestion"); `data` carries what that code needs back (a link's
// target, say).
struct InlineDecoration {
    int from;
    int to;
    QString styleClass;
    QColor foreground; // invalid: the text keeps its colour
    QColor background; // invalid: no ground
    double horizontalPadding = 0;
    double radius = 0;
    bool underline = false;
    bool pointingHand = false; // the pointer shows a pointing hand over it
    QVariant data;

    bool operator==(const InlineDecoration&) const = default;
};

using InlineDecorations = std::vector<InlineDecoration>;

// A range of document positions, [from, to).
using PositionRange = std::pair<int, int>;

// The decorations of one layer, kept in order of where they start, so that those over one
// block are found by a binary search: painting a block or looking under the pointer costs
// the decorations there, not all of a long note's.
class DecorationSet {
public:
    DecorationSet() = default;
    explicit DecorationSet(InlineDecorations decorations);

    const InlineDecorations& items() const { return m_items; }
    bool empty() const { return m_items.empty(); }

    // Calls `visit` with every decoration that overlaps [from, to), in order.
    template <typename Visit> void forEachOverlapping(int from, int to, const Visit& visit) const {
        // Nothing that starts `m_longest` or more before `from` can reach it.
        auto it = std::partition_point(m_items.begin(), m_items.end(), [&](const auto& each) {
            return each.from <= from - m_longest;
        });
        for (; it != m_items.end() && it->from < to; ++it)
            if (it->to > from)
                visit(*it);
    }

    // Moves the decorations through a change of the document; those whose text was deleted
    // go.
    void map(const Mapping& mapping);
    // Puts `fresh` in place of the decorations that overlap [from, to) and keeps the rest.
    // Returns the ranges whose looks changed: those of the decorations that are not in both.
    std::vector<PositionRange> replace(int from, int to, InlineDecorations fresh);
    // Puts `fresh` in place of all decorations; the same answer as `replace`.
    std::vector<PositionRange> assign(InlineDecorations fresh);

private:
    InlineDecorations m_items;
    // The length of the longest decoration, or more: bounds the search for overlaps.
    int m_longest = 0;
};

// Decorations by layer (one layer per kind, such as wiki-link markers), painted in the order
// the layers were first set, so that a later layer (a hover look) lies over an earlier one.
class DecorationLayers {
public:
    // The layer of that name; empty when it was never set.
    const DecorationSet& layer(const QString& name) const;
    DecorationSet& layer(const QString& name);
    bool empty() const;

    template <typename Visit> void forEachOverlapping(int from, int to, const Visit& visit) const {
        for (const auto& [name, set] : m_layers)
            set.forEachOverlapping(from, to, visit);
    }

    void map(const Mapping& mapping);
    void clear();

private:
    std::vector<std::pair<QString, DecorationSet>> m_layers;
};

} // namespace zorel::editor::view
