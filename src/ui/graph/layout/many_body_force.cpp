#include "ui/graph/layout/many_body_force.h"

#include "ui/graph/layout/graph_records.h"
#include "ui/graph/layout/layout_random.h"

#include <cmath>
#include <limits>

namespace zorel::ui::graph {

namespace {

// θ = 0.9: a cell of width w acts as one body once w / d < θ.
constexpr double thetaSquared = 0.81;

// Below a distance of 1 the force would explode; the squared distance is softened to the
// distance itself.
double softened(double distanceSquared) {
    return distanceSquared < 1 ? std::sqrt(distanceSquared) : distanceSquared;
}

} // namespace

void ManyBodyForce::apply(GraphRecords& records, double strength, double alpha,
                          LayoutRandom& random) {
    build(records);
    if (root_ < 0)
        return;
    cells_.clear();
    cells_.reserve(building_.size());
    nodesInTreeOrder_.clear();
    layOut(root_, records, strength);
    // A walk holds at most three siblings per level plus the cell being opened.
    if (pending_.size() < std::size_t(3 * depth_ + 4))
        pending_.resize(3 * depth_ + 4);
    // Neighbours in the tree walk much the same cells, so taking the nodes in tree order
    // keeps those cells in the cache from one walk to the next.
    for (int node : nodesInTreeOrder_)
        pushOn(node, records, strength, alpha, random);
}

// The tree's extent is a square with integer corner whose side doubles from 1 until it
// covers every node, so quadrant borders are exact binary fractions.
void ManyBodyForce::build(const GraphRecords& records) {
    building_.clear();
    root_ = -1;
    depth_ = 0;
    const int count = records.nodeCount();
    if (nextInLeaf_.size() < std::size_t(count))
        nextInLeaf_.resize(count);

    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (int node = 0; node < count; ++node) {
        if (!records.hasPosition(node))
            continue;
        minX = std::min(minX, records.x[node]);
        maxX = std::max(maxX, records.x[node]);
        minY = std::min(minY, records.y[node]);
        maxY = std::max(maxY, records.y[node]);
    }
    if (minX > maxX)
        return;
    left_ = std::floor(minX);
    top_ = std::floor(minY);
    width_ = 1;
    while (maxX >= left_ + width_ || maxY >= top_ + width_)
        width_ *= 2;

    for (int node = 0; node < count; ++node) {
        if (records.hasPosition(node))
            insert(node, records);
    }
}

int ManyBodyForce::addLeaf(int node) {
    BuildCell leaf;
    leaf.firstNode = node;
    nextInLeaf_[node] = -1;
    building_.push_back(leaf);
    return int(building_.size()) - 1;
}

void ManyBodyForce::insert(int node, const GraphRecords& records) {
    if (root_ < 0) {
        root_ = addLeaf(node);
        return;
    }
    const double x = records.x[node], y = records.y[node];
    double x0 = left_, y0 = top_, x1 = left_ + width_, y1 = top_ + width_;
    // Narrows the bounds to the quadrant that holds the point and returns its number.
    auto descend = [&](double px, double py) {
        const double midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
        const bool right = px >= midX, bottom = py >= midY;
        (right ? x0 : x1) = midX;
        (bottom ? y0 : y1) = midY;
        return int(bottom) << 1 | int(right);
    };
    int parent = -1, quadrant = 0, level = 0;
    int cell = root_;
    while (building_[cell].firstNode < 0) {
        parent = cell;
        quadrant = descend(x, y);
        ++level;
        const int child = building_[cell].child[quadrant];
        if (child < 0) {
            const int leaf = addLeaf(node);
            building_[parent].child[quadrant] = leaf;
            depth_ = std::max(depth_, level);
            return;
        }
        cell = child;
    }

    const int resident = building_[cell].firstNode;
    const double residentX = records.x[resident], residentY = records.y[resident];
    if (x == residentX && y == residentY) {
        nextInLeaf_[node] = resident;
        building_[cell].firstNode = node;
        return;
    }
    // Split until the newcomer and the resident leaf fall into different quadrants.
    int newQuadrant, residentQuadrant;
    do {
        building_.push_back(BuildCell{});
        const int split = int(building_.size()) - 1;
        if (parent < 0)
            root_ = split;
        else
            building_[parent].child[quadrant] = split;
        parent = split;
        ++level;
        const double midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
        residentQuadrant = int(residentY >= midY) << 1 | int(residentX >= midX);
        newQuadrant = descend(x, y);
        quadrant = newQuadrant;
    } while (newQuadrant == residentQuadrant);
    const int leaf = addLeaf(node);
    building_[parent].child[residentQuadrant] = cell;
    building_[parent].child[newQuadrant] = leaf;
    depth_ = std::max(depth_, level);
}

// Copies the tree in the order the walk visits it, so that a walk reads memory mostly
// forwards, and sums the charges on the way back up. A leaf's charge is that of its nodes,
// at their point; an inner cell's centre is its children's centres weighted by the size
// of their charges.
int ManyBodyForce::layOut(int buildCell, const GraphRecords& records, double strength) {
    const int index = int(cells_.size());
    const BuildCell source = building_[buildCell];
    cells_.push_back(Cell{0, 0, 0, source.firstNode, 0, {-1, -1, -1, -1}});
    if (source.firstNode >= 0) {
        double charge = 0;
        int size = 0;
        for (int node = source.firstNode; node >= 0; node = nextInLeaf_[node]) {
            charge += strength;
            ++size;
            nodesInTreeOrder_.push_back(node);
        }
        Cell& leaf = cells_[index];
        leaf.centreX = records.x[source.firstNode];
        leaf.centreY = records.y[source.firstNode];
        leaf.charge = charge;
        leaf.leafSize = size;
        return index;
    }
    double charge = 0, weight = 0, sumX = 0, sumY = 0;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        if (source.child[quadrant] < 0)
            continue;
        const int child = layOut(source.child[quadrant], records, strength);
        cells_[index].child[quadrant] = child;
        const double magnitude = std::abs(cells_[child].charge);
        if (magnitude != 0) {
            charge += cells_[child].charge;
            weight += magnitude;
            sumX += magnitude * cells_[child].centreX;
            sumY += magnitude * cells_[child].centreY;
        }
    }
    Cell& inner = cells_[index];
    inner.charge = charge;
    if (weight != 0) {
        inner.centreX = sumX / weight;
        inner.centreY = sumY / weight;
    }
    return index;
}

void ManyBodyForce::pushOn(int node, GraphRecords& records, double strength, double alpha,
                           LayoutRandom& random) {
    const double nodeX = records.x[node], nodeY = records.y[node];
    double pushX = 0, pushY = 0;
    // Children are pushed last-first so that they are visited in quadrant order.
    Pending* stack = pending_.data();
    int size = 0;
    stack[size++] = {0, width_ * width_ / thetaSquared};
    while (size > 0) {
        const Pending top = stack[--size];
        const Cell& cell = cells_[top.cell];
        if (cell.charge == 0)
            continue;
        double dx = cell.centreX - nodeX, dy = cell.centreY - nodeY;
        double distanceSquared = dx * dx + dy * dy;
        const bool far = top.reachSquared < distanceSquared;
        if (!far && cell.firstNode < 0) {
            // Halving the width quarters w² / θ² exactly.
            const double reachSquared = top.reachSquared / 4;
            for (int quadrant = 3; quadrant >= 0; --quadrant) {
                if (cell.child[quadrant] >= 0)
                    stack[size++] = {cell.child[quadrant], reachSquared};
            }
            continue;
        }
        // A far cell acts as one body, a near leaf node by node; a node never pushes itself.
        const bool onlySelf = !far && cell.firstNode == node && cell.leafSize == 1;
        if (onlySelf)
            continue;
        if (dx == 0) {
            dx = random.jiggle();
            distanceSquared += dx * dx;
        }
        if (dy == 0) {
            dy = random.jiggle();
            distanceSquared += dy * dy;
        }
        distanceSquared = softened(distanceSquared);
        if (far || cell.leafSize == 1) {
            // (A leaf of one other node pushes with its charge, which is that node's.)
            const double factor = cell.charge * alpha / distanceSquared;
            pushX += dx * factor;
            pushY += dy * factor;
            continue;
        }
        for (int other = cell.firstNode; other >= 0; other = nextInLeaf_[other]) {
            if (other == node)
                continue;
            const double factor = strength * alpha / distanceSquared;
            pushX += dx * factor;
            pushY += dy * factor;
        }
    }
    records.vx[node] += pushX;
    records.vy[node] += pushY;
}

} // namespace zorel::ui::graph
