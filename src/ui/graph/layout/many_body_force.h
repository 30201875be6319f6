#pragma once

#include <vector>

namespace zorel::ui::graph {

class GraphRecords;
class LayoutRandom;

// Repulsion between all nodes by the Barnes–Hut approximation: a quadtree over the
// current positions, rebuilt every tick, lets a far cell act as one body. The tree lives
// in flat arrays that keep their capacity between ticks, so a tick allocates nothing once
// the graph's size has been seen.
class ManyBodyForce {
public:
    // Adds every node's push from all other nodes to its velocity. Nodes without a position
    // neither push nor are pushed.
    void apply(GraphRecords& records, double strength, double alpha, LayoutRandom& random);

private:
    struct Cell {
        double centreX = 0, centreY = 0; // charge-weighted centre
        double charge = 0;               // sum of the strengths below
        int child[4] = {-1, -1, -1, -1}; // quadrants: bit 0 right half, bit 1 lower half
        int firstNode = -1;              // a leaf's first node (others chained); -1 inside
    };
    struct Pending {
        int cell;
        double width;
    };

    void build(const GraphRecords& records);
    void insert(int node, double x, double y, const GraphRecords& records);
    int addLeaf(int node, double x, double y);
    void accumulate(int cell, double strength);
    void pushOn(int node, GraphRecords& records, double strength, double alpha,
                LayoutRandom& random);

    std::vector<Cell> cells_;
    std::vector<int> nextInLeaf_; // chains the nodes that share one point
    std::vector<Pending> pending_;
    int root_ = -1;
    double left_ = 0, top_ = 0, width_ = 0;
    int depth_ = 0; // deepest cell, to size the walk's stack ahead of it
};

} // namespace zorel::ui::graph
