#pragma once

#include <QPointF>

#include <vector>

namespace zorel::ui::graph {

struct LayoutSnapshot;

// Finds the node under the pointer without looking at every node: the nodes sorted into a
// uniform grid of square cells in graph units, rebuilt when positions or the pointer
// radius change. Where pointer areas overlap, the node drawn last (the one on top) wins.
class NodeHitGrid {
public:
    // `reach` is the largest pointer radius that will be asked for, in graph units.
    void rebuild(const LayoutSnapshot& positions, double reach);

    // The topmost node whose centre lies within `radius` of `point`, or -1.
    int nodeAt(const LayoutSnapshot& positions, QPointF point, double radius) const;

private:
    int cellOf(double x, double y) const;

    static constexpr int maxCellsPerSide = 256;
    double m_left = 0, m_top = 0, m_cellSize = 1;
    int m_columns = 0, m_rows = 0;
    std::vector<int> m_cellStart; // per cell, where its nodes begin in m_nodes
    std::vector<int> m_nodes;     // node indices grouped by cell, ascending within a cell
};

} // namespace zorel::ui::graph
