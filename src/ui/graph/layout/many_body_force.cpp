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
    if (strength == 0)
        return;
    build(records);
    if (root_ < 0)
        return;
    cells_.clear();
    cells_.reserve(building_.size());
    cells_.resize(1);
    nodesInTreeOrder_.clear();
    layOut(root_, 0, records, strength);
    // A walk holds at most four cells to open per level.
    if (pending_.size() < std::size_t(4 * depth_ + 4))
        pending_.resize(4 * depth_ + 4);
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

    // The tree's shape does not depend on the order of insertion, so nodes go in as the
    // last tick's tree held them: neighbours follow each other down the same cells.
    const bool sameNodes =
        previousRecords_ == &records && nodesInTreeOrder_.size() == std::size_t(count);
    previousRecords_ = &records;
    if (sameNodes) {
        insertionOrder_.assign(nodesInTreeOrder_.begin(), nodesInTreeOrder_.end());
    } else {
        insertionOrder_.resize(count);
        for (int node = 0; node < count; ++node)
            insertionOrder_[node] = node;
    }
    for (int node : insertionOrder_) {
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

// Copies the tree into walk order and sums the charges on the way back up. A leaf's
// charge is that of its nodes, at their point; an inner cell's centre is its children's
// centres weighted by the size of their charges.
void ManyBodyForce::layOut(int buildCell, int index, const GraphRecords& records, double strength) {
    const BuildCell source = building_[buildCell];
    if (source.firstNode >= 0) {
        double charge = 0;
        int size = 0;
        for (int node = source.firstNode; node >= 0; node = nextInLeaf_[node]) {
            charge += strength;
            ++size;
            nodesInTreeOrder_.push_back(node);
        }
        const double x = records.x[source.firstNode], y = records.y[source.firstNode];
        cells_[index] = Cell{x, y, charge, source.firstNode, size};
        return;
    }
    const int firstChild = int(cells_.size());
    int children = 0;
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        children += source.child[quadrant] >= 0;
    cells_.resize(cells_.size() + children);

    double charge = 0, weight = 0, sumX = 0, sumY = 0;
    int slot = firstChild;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        if (source.child[quadrant] < 0)
            continue;
        layOut(source.child[quadrant], slot, records, strength);
        const Cell& child = cells_[slot++];
        const double magnitude = std::abs(child.charge);
        if (magnitude != 0) {
            charge += child.charge;
            weight += magnitude;
            sumX += magnitude * child.centreX;
            sumY += magnitude * child.centreY;
        }
    }
    Cell& inner = cells_[index];
    inner = Cell{0, 0, charge, firstChild, -children};
    if (weight != 0) {
        inner.centreX = sumX / weight;
        inner.centreY = sumY / weight;
    }
}

void ManyBodyForce::pushOn(int node, GraphRecords& records, double strength, double alpha,
                           LayoutRandom& random) {
    const double nodeX = records.x[node], nodeY = records.y[node];
    double pushX = 0, pushY = 0;
    auto pushBy = [&](double dx, double dy, double distanceSquared, double charge) {
        if (dx == 0) {
            dx = random.jiggle();
            distanceSquared += dx * dx;
        }
        if (dy == 0) {
            dy = random.jiggle();
            distanceSquared += dy * dy;
        }
        const double factor = charge * alpha / softened(distanceSquared);
        pushX += dx * factor;
        pushY += dy * factor;
    };
    // Acts on a cell at once where it can: a far cell as one body, a leaf node by node (a
    // node never pushes itself); a near inner cell is left on the stack to be opened.
    Pending* stack = pending_.data();
    int size = 0;
    auto visit = [&](int index, double reachSquared) {
        const Cell& cell = cells_[index];
        if (cell.size == 1 && cell.link == node)
            return;
        const double dx = cell.centreX - nodeX, dy = cell.centreY - nodeY;
        const double distanceSquared = dx * dx + dy * dy;
        if (reachSquared < distanceSquared || cell.size == 1) {
            pushBy(dx, dy, distanceSquared, cell.charge);
        } else if (!cell.isLeaf()) {
            stack[size++] = {index, reachSquared};
        } else {
            // The same jiggle serves every node at the leaf's point.
            double jiggledX = dx, jiggledY = dy, jiggledSquared = distanceSquared;
            if (jiggledX == 0) {
                jiggledX = random.jiggle();
                jiggledSquared += jiggledX * jiggledX;
            }
            if (jiggledY == 0) {
                jiggledY = random.jiggle();
                jiggledSquared += jiggledY * jiggledY;
            }
            const double factor = strength * alpha / softened(jiggledSquared);
            for (int other = cell.link; other >= 0; other = nextInLeaf_[other]) {
                if (other != node) {
                    pushX += jiggledX * factor;
                    pushY += jiggledY * factor;
                }
            }
        }
    };
    visit(0, width_ * width_ / thetaSquared);
    while (size > 0) {
        const Pending open = stack[--size];
        const Cell& cell = cells_[open.cell];
        // Halving the width quarters w² / θ² exactly.
        const double reachSquared = open.reachSquared / 4;
        for (int child = cell.link; child < cell.link - cell.size; ++child)
            visit(child, reachSquared);
    }
    records.vx[node] += pushX;
    records.vy[node] += pushY;
}

} // namespace zorel::ui::graph
