/*
 * Moves shared node records by forces: takeData seeds missing positions on a spiral and derives
 * each spring's strength and bias from node degrees, then each tick cools alpha towards its
 * target, adds spring and repulsion pulls to velocities, recentres positions and integrates.
 * Pinned nodes are snapped to their fixed position both at placement and in every integration.
 */
#include "ui/graph/layout/force_simulation.h"

#include <cmath>
#include <numbers>

namespace zorel::ui::graph {

namespace {

constexpr double initialRadius = 10;
const double initialAngle = std::numbers::pi * (3 - std::sqrt(5.0)); // the golden angle

} // namespace

double ForceSimulation::spiralX(int index) {
    // The square root keeps the density even by area; index 0 sits at radius 10 times √0.5, about
    // 7.07, on the x axis.
    return initialRadius * std::sqrt(0.5 + index) * std::cos(index * initialAngle);
}

double ForceSimulation::spiralY(int index) {
    return initialRadius * std::sqrt(0.5 + index) * std::sin(index * initialAngle);
}

void ForceSimulation::takeData(std::shared_ptr<GraphRecords> records) {
    records_ = std::move(records);
    alpha_ = 1;
    springs_.clear();
    // Alpha and springs are reset before the null check, so null records leave neither stale
    // springs nor a cooled alpha.
    if (!records_)
        return;
    placeNodes();

    GraphRecords& nodes = *records_;
    std::vector<int> degree(nodes.nodeCount(), 0);
    for (const GraphRecords::Link& link : nodes.links()) {
        ++degree[link.source];
        ++degree[link.target];
    }
    springs_.reserve(nodes.links().size());
    for (const GraphRecords::Link& link : nodes.links()) {
        // A link from a degree-1 leaf to a degree-3 hub gets strength 1/1 = 1 and bias 1/(1+3) =
        // 0.25, so the hub takes a quarter of the pull and the leaf three quarters.
        const double sourceDegree = degree[link.source], targetDegree = degree[link.target];
        // Springs at busy nodes are weaker, and the lighter end moves more.
        springs_.push_back({link.source, link.target, 1 / std::min(sourceDegree, targetDegree),
                            sourceDegree / (sourceDegree + targetDegree)});
    }
}

void ForceSimulation::placeNodes() {
    GraphRecords& nodes = *records_;
    for (int i = 0; i < nodes.nodeCount(); ++i) {
        if (nodes.isFixed(i)) {
            nodes.x[i] = nodes.fixedX[i];
            nodes.y[i] = nodes.fixedY[i];
        }
        if (!nodes.hasPosition(i)) {
            nodes.x[i] = spiralX(i);
            nodes.y[i] = spiralY(i);
        }
        if (std::isnan(nodes.vx[i]))
            nodes.vx[i] = 0;
        if (std::isnan(nodes.vy[i]))
            nodes.vy[i] = 0;
    }
}

void ForceSimulation::tick() {
    // Alpha moves 2.28% of the way to its target each tick, even without records; from 1 towards 0
    // it is about 0.5 after 30 ticks.
    alpha_ += (alphaTarget_ - alpha_) * alphaDecay;
    if (!records_)
        return;
    applyLinkForce();
    manyBody_.apply(*records_, settings_.manyBodyStrength, alpha_, random_);
    applyCentreForce();
    integrate();
}

// Each spring pulls its ends towards the rest length, judged on where they are heading.
void ForceSimulation::applyLinkForce() {
    GraphRecords& nodes = *records_;
    double* x = nodes.x.data();
    double* y = nodes.y.data();
    double* vx = nodes.vx.data();
    double* vy = nodes.vy.data();
    for (const Spring& spring : springs_) {
        const int s = spring.source, t = spring.target;
        double dx = x[t] + vx[t] - x[s] - vx[s];
        if (dx == 0)
            dx = random_.jiggle();
        double dy = y[t] + vy[t] - y[s] - vy[s];
        if (dy == 0)
            dy = random_.jiggle();
        const double length = std::sqrt(dx * dx + dy * dy);
        // Rest length 100, length 150, alpha 1 and strength 1 give pull 50/150 = 1/3: a third of
        // the predicted gap, shared between the ends; a spring shorter than its rest length gets a
        // negative pull and pushes apart.
        const double pull = (length - settings_.linkDistance) / length * alpha_ * spring.strength;
        dx *= pull;
        dy *= pull;
        // The target moves by the bias share and the source by the rest, in opposite directions
        // along the same line.
        vx[t] -= dx * spring.bias;
        vy[t] -= dy * spring.bias;
        vx[s] += dx * (1 - spring.bias);
        vy[s] += dy * (1 - spring.bias);
    }
}

// Moves positions, not velocities, so the graph's centre of mass stays on the origin
// without adding momentum.
void ForceSimulation::applyCentreForce() {
    GraphRecords& nodes = *records_;
    const int count = nodes.nodeCount();
    if (count == 0)
        return;
    double sumX = 0, sumY = 0;
    for (int i = 0; i < count; ++i) {
        sumX += nodes.x[i];
        sumY += nodes.y[i];
    }
    const double meanX = sumX / count, meanY = sumY / count;
    for (int i = 0; i < count; ++i) {
        nodes.x[i] -= meanX;
        nodes.y[i] -= meanY;
    }
}

void ForceSimulation::integrate() {
    GraphRecords& nodes = *records_;
    // Velocities lose 40% before they move the node: a node with vx 10 moves 6 this tick.
    const double keep = 1 - velocityDecay;
    for (int i = 0; i < nodes.nodeCount(); ++i) {
        // A pinned node loses all velocity gathered this tick, so forces on it never carry over
        // after release.
        if (nodes.isFixed(i)) {
            nodes.x[i] = nodes.fixedX[i];
            nodes.y[i] = nodes.fixedY[i];
            nodes.vx[i] = 0;
            nodes.vy[i] = 0;
        } else {
            nodes.vx[i] *= keep;
            nodes.vy[i] *= keep;
            nodes.x[i] += nodes.vx[i];
            nodes.y[i] += nodes.vy[i];
        }
    }
}

} // namespace zorel::ui::graph
