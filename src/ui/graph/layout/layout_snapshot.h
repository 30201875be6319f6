#pragma once

#include "ui/graph/layout/graph_records.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zorel::ui::graph {

// One graph's node positions as a layout published them: what the views draw and hit-test,
// while the layout itself moves on elsewhere. It never changes once published.
struct LayoutSnapshot {
    // The graph the positions belong to. Views read only what never changes on it (ids,
    // labels, links); its positions belong to the layout that moves them.
    std::shared_ptr<const GraphRecords> records;
    std::vector<double> x, y; // NaN for a node without a position yet
    bool running = false;     // whether the layout still moves the nodes
    double alphaTarget = 0;
    // How many of the commands its owner sent the layout had been carried out.
    std::uint64_t commandsApplied = 0;

    int nodeCount() const { return int(x.size()); }
    bool hasPosition(int node) const { return x[node] == x[node] && y[node] == y[node]; }

    // The positions the records hold now; only for the thread that moves them.
    static std::shared_ptr<LayoutSnapshot> capture(std::shared_ptr<const GraphRecords> records) {
        auto snapshot = std::make_shared<LayoutSnapshot>();
        if (records) {
            snapshot->x = records->x;
            snapshot->y = records->y;
        }
        snapshot->records = std::move(records);
        return snapshot;
    }
};

} // namespace zorel::ui::graph
