/*
 * Sorts every node that has a position into a grid of square cells and then answers pointer
 * lookups by scanning only the cells that a query square touches. rebuild fills the per-cell start
 * offsets and the flat node list, and nodeAt reads them. So nodeAt must be given the same
 * positions that the last rebuild saw. When no node has a position, the grid has no columns and
 * every lookup returns -1.
 */
#include "ui/graph/node_hit_grid.h"

#include "ui/graph/layout/layout_snapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorel::ui::graph {

void NodeHitGrid::rebuild(const LayoutSnapshot& positions, double reach) {
    const int count = positions.nodeCount();
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    for (int i = 0; i < count; ++i) {
        if (!positions.hasPosition(i))
            continue;
        left = std::min(left, positions.x[i]);
        right = std::max(right, positions.x[i]);
        top = std::min(top, positions.y[i]);
        bottom = std::max(bottom, positions.y[i]);
    }
    // Setting m_cellStart to a single zero keeps the invariant that it has one more entry than
    // there are cells.
    if (left > right) {
        m_columns = m_rows = 0;
        m_cellStart.assign(1, 0);
        m_nodes.clear();
        return;
    }
    // Cells as wide as a pointer area's diameter make a lookup read at most 3 × 3 cells;
    // a cap on their number keeps a zoomed-in view of a wide graph small.
    const double extent = std::max(right - left, bottom - top);
    // The 1e-9 floor keeps the size above zero when all nodes share one point and reach is 0. For
    // example, with reach 5 and extent 10000, the size is 39.0625, so int(10000 / 39.0625) + 1
    // gives 257 columns, capped to 256.
    m_cellSize = std::max({2 * reach, extent / maxCellsPerSide, 1e-9});
    m_left = left;
    m_top = top;
    m_columns = std::min(maxCellsPerSide, int((right - left) / m_cellSize) + 1);
    m_rows = std::min(maxCellsPerSide, int((bottom - top) / m_cellSize) + 1);

    // A counting sort by cell keeps each cell's nodes in list order.
    m_cellStart.assign(std::size_t(m_columns) * m_rows + 1, 0);
    // Each count goes into the slot after its cell, so the running sum below turns slot c into
    // cell c's start.
    for (int i = 0; i < count; ++i) {
        if (positions.hasPosition(i))
            ++m_cellStart[cellOf(positions.x[i], positions.y[i]) + 1];
    }
    for (std::size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_nodes.resize(m_cellStart.back());
    // `next` is each cell's write cursor, starting at its start. Filling in ascending node order
    // keeps each cell sorted.
    std::vector<int> next(m_cellStart.begin(), m_cellStart.end() - 1);
    for (int i = 0; i < count; ++i) {
        if (positions.hasPosition(i))
            m_nodes[next[cellOf(positions.x[i], positions.y[i])]++] = i;
    }
}

int NodeHitGrid::cellOf(double x, double y) const {
    // Nodes on the far edge, and those beyond the capped last column, are clamped into the border
    // cells.
    const int column = std::clamp(int((x - m_left) / m_cellSize), 0, m_columns - 1);
    const int row = std::clamp(int((y - m_top) / m_cellSize), 0, m_rows - 1);
    return row * m_columns + column;
}

int NodeHitGrid::nodeAt(const LayoutSnapshot& positions, QPointF point, double radius) const {
    // The check `!(radius >= 0)` also rejects a NaN radius.
    if (m_columns == 0 || !(radius >= 0))
        return -1;
    const auto columnOf = [&](double x) {
        return std::clamp(int(std::floor((x - m_left) / m_cellSize)), 0, m_columns - 1);
    };
    const auto rowOf = [&](double y) {
        return std::clamp(int(std::floor((y - m_top) / m_cellSize)), 0, m_rows - 1);
    };
    // Query corners outside the grid are clamped to the border cells. A radius above the built
    // `reach` still works but scans more cells.
    const int firstColumn = columnOf(point.x() - radius), lastColumn = columnOf(point.x() + radius);
    const int firstRow = rowOf(point.y() - radius), lastRow = rowOf(point.y() + radius);
    const double radiusSquared = radius * radius;
    int best = -1;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int cell = row * m_columns + column;
            for (int n = m_cellStart[cell]; n < m_cellStart[cell + 1]; ++n) {
                const int node = m_nodes[n];
                const double dx = positions.x[node] - point.x();
                const double dy = positions.y[node] - point.y();
                // The highest index within reach wins, whatever the scan order, so among
                // overlapping nodes the one drawn last is chosen.
                if (node > best && dx * dx + dy * dy <= radiusSquared)
                    best = node;
            }
        }
    }
    return best;
}

} // namespace zorel::ui::graph
