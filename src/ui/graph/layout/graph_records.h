#pragma once

#include "ui/graph/layout/graph_input.h"

#include <QStringList>

#include <limits>
#include <vector>

namespace zorel::ui::graph {

// The node records of one graph, with the layout state written on them: position,
// velocity and an optional fixed position per node, in flat arrays indexed by the node's
// list index. Both graph views hold the same records (by shared pointer) when they show
// the same graph, so their two layouts move the same nodes. A new graph from the store
// means new records, so its layout starts over.
class GraphRecords {
public:
    static constexpr double unset = std::numeric_limits<double>::quiet_NaN();

    // A link with both ends resolved to node indices.
    struct Link {
        int source;
        int target;
    };

    // Links whose ends name no node are dropped. When two nodes share an id, links name the
    // later one.
    explicit GraphRecords(const GraphInput& input);

    int nodeCount() const { return int(ids_.size()); }
    const QString& id(int node) const { return ids_[node]; }
    const QString& label(int node) const { return labels_[node]; }
    const std::vector<Link>& links() const { return links_; }

    // Index of the node with this id (the last one if repeated), or -1.
    int indexOf(const QString& id) const;

    bool hasPosition(int node) const { return x[node] == x[node] && y[node] == y[node]; }
    bool isFixed(int node) const { return fixedX[node] == fixedX[node]; }

    // Pins the node: every tick puts it at this position with zero velocity.
    void fix(int node, double atX, double atY);
    void release(int node);

    // Layout state; `unset` (NaN) until a layout takes the records.
    std::vector<double> x, y, vx, vy;
    // The fixed position, `unset` while the node is free.
    std::vector<double> fixedX, fixedY;

private:
    QStringList ids_;
    QStringList labels_;
    std::vector<Link> links_;
};

} // namespace zorel::ui::graph
