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
    accumulate(root_, strength);
    // A walk holds at most three siblings per level plus the cell being opened.
    if (pending_.size() < std::size_t(3 * depth_ + 4))
        pending_.resize(3 * depth_ + 4);
    for (int node = 0; node < records.nodeCount(); ++node) {
        if (records.hasPosition(node))
            pushOn(node, records, strength, alpha, random);
    }
}

// The tree's extent is a square with integer corner whose side doubles from 1 until it
// covers every node, so quadrant borders are exact binary fractions.
void ManyBodyForce::build(const GraphRecords& records) {
    cells_.clear();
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
            insert(node, records.x[node], records.y[node], records);
    }
}

int ManyBodyForce::addLeaf(int node, double x, double y) {
    Cell leaf;
    leaf.firstNode = node;
    leaf.centreX = x;
    leaf.centreY = y;
    nextInLeaf_[node] = -1;
    cells_.push_back(leaf);
    return int(cells_.size()) - 1;
}

void ManyBodyForce::insert(int node, double x, double y, const GraphRecords& records) {
    if (root_ < 0) {
        root_ = addLeaf(node, x, y);
        return;
    }
    double x0 = left_, y0 = top_, x1 = left_ + width_, y1 = top_ + width_;
    int parent = -1, quadrant = 0, level = 0;
    int cell = root_;
    auto descend = [&](double px, double py) {
        const double midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
        const bool right = px >= midX, bottom = py >= midY;
        (right ? x0 : x1) = midX;
        (bottom ? y0 : y1) = midY;
        return int(bottom) << 1 | int(right);
    };
    while (cells_[cell].firstNode < 0) {
        parent = cell;
        quadrant = descend(x, y);
        ++level;
        const int child = cells_[cell].child[quadrant];
        if (child < 0) {
            const int leaf = addLeaf(node, x, y);
            cells_[parent].child[quadrant] = leaf;
            depth_ = std::max(depth_, level);
            return;
        }
        cell = child;
    }

    const int resident = cells_[cell].firstNode;
    const double residentX = records.x[resident], residentY = records.y[resident];
    if (x == residentX && y == residentY) {
        nextInLeaf_[node] = resident;
        cells_[cell].firstNode = node;
        return;
    }
    // Split until the newcomer and the resident leaf fall into different quadrants.
    int newQuadrant, residentQuadrant;
    do {
        Cell inner;
        cells_.push_back(inner);
        const int split = int(cells_.size()) - 1;
        if (parent < 0)
            root_ = split;
        else
            cells_[parent].child[quadrant] = split;
        parent = split;
        ++level;
        const double midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
        residentQuadrant = int(residentY >= midY) << 1 | int(residentX >= midX);
        newQuadrant = descend(x, y);
        quadrant = newQuadrant;
    } while (newQuadrant == residentQuadrant);
    const int leaf = addLeaf(node, x, y);
    cells_[parent].child[residentQuadrant] = cell;
    cells_[parent].child[newQuadrant] = leaf;
    depth_ = std::max(depth_, level);
}

// A leaf's charge is that of its nodes, at their point; an inner cell's centre is its
// children's centres weighted by the size of their charges.
void ManyBodyForce::accumulate(int cellIndex, double strength) {
    Cell& cell = cells_[cellIndex];
    if (cell.firstNode >= 0) {
        double charge = 0;
        for (int node = cell.firstNode; node >= 0; node = nextInLeaf_[node])
            charge += strength;
        cell.charge = charge;
        return;
    }
    double charge = 0, weight = 0, sumX = 0, sumY = 0;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const int childIndex = cells_[cellIndex].child[quadrant];
        if (childIndex < 0)
            continue;
        accumulate(childIndex, strength);
        const Cell& child = cells_[childIndex];
        const double magnitude = std::abs(child.charge);
        if (magnitude != 0) {
            charge += child.charge;
            weight += magnitude;
            sumX += magnitude * child.centreX;
            sumY += magnitude * child.centreY;
        }
    }
    Cell& inner = cells_[cellIndex];
    inner.charge = charge;
    if (weight != 0) {
        inner.centreX = sumX / weight;
        inner.centreY = sumY / weight;
    }
}

void ManyBodyForce::pushOn(int node, GraphRecords& records, double strength, double alpha,
                           LayoutRandom& random) {
    const double nodeX = records.x[node], nodeY = records.y[node];
    double pushX = 0, pushY = 0;
    // Children are pushed last-first so that they are visited in quadrant order.
    Pending* stack = pending_.data();
    int size = 0;
    stack[size++] = {root_, width_};
    while (size > 0) {
        const Pending top = stack[--size];
        const Cell& cell = cells_[top.cell];
        if (cell.charge == 0)
            continue;
        double dx = cell.centreX - nodeX, dy = cell.centreY - nodeY;
        double distanceSquared = dx * dx + dy * dy;
        if (top.width * top.width / thetaSquared < distanceSquared) {
            if (dx == 0) {
                dx = random.jiggle();
                distanceSquared += dx * dx;
            }
            if (dy == 0) {
                dy = random.jiggle();
                distanceSquared += dy * dy;
            }
            distanceSquared = softened(distanceSquared);
            pushX += dx * cell.charge * alpha / distanceSquared;
            pushY += dy * cell.charge * alpha / distanceSquared;
            continue;
        }
        if (cell.firstNode < 0) {
            const double half = top.width / 2;
            for (int quadrant = 3; quadrant >= 0; --quadrant) {
                if (cell.child[quadrant] >= 0)
                    stack[size++] = {cell.child[quadrant], half};
            }
            continue;
        }
        // A near leaf acts node by node; a node never pushes itself.
        if (cell.firstNode != node || nextInLeaf_[node] >= 0) {
            if (dx == 0) {
                dx = random.jiggle();
                distanceSquared += dx * dx;
            }
            if (dy == 0) {
                dy = random.jiggle();
                distanceSquared += dy * dy;
            }
            distanceSquared = softened(distanceSquared);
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
