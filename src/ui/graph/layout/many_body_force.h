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
    // The tree as it is built: quadrants and, for a leaf, its chain of nodes.
    struct BuildCell {
        int child[4] = {-1, -1, -1, -1}; // bit 0: right half, bit 1: lower half
        int firstNode = -1;              // a leaf's first node; -1 for an inner cell
    };
    // The tree as it is walked, with its charges: each cell's children side by side in
    // quadrant order, each family close to where the walk comes from.
    struct Cell {
        double centreX, centreY; // the charge-weighted centre
        double charge;           // the sum of the strengths below
        int link;                // a leaf's first node, or an inner cell's first child
        int size;                // a leaf's number of nodes, or minus the number of children

        bool isLeaf() const { return size > 0; }
    };
    struct Pending {
        int cell;
        double reachSquared; // w² / θ²: nearer than this, the cell must be opened
    };

    void build(const GraphRecords& records);
    void insert(int node, const GraphRecords& records);
    int addLeaf(int node);
    void layOut(int buildCell, int index, const GraphRecords& records, double strength);
    void pushOn(int node, GraphRecords& records, double strength, double alpha,
                LayoutRandom& random);

    std::vector<BuildCell> building_;
    std::vector<Cell> cells_;
    std::vector<int> nextInLeaf_; // chains the nodes that share one point
    std::vector<Pending> pending_;
    std::vector<int> nodesInTreeOrder_;
    std::vector<int> insertionOrder_;
    const GraphRecords* previousRecords_ = nullptr;
    int root_ = -1;
    double left_ = 0, top_ = 0, width_ = 0;
    int depth_ = 0; // the deepest level, to size the walk's stack ahead of it
};

} // namespace zorel::ui::graph
