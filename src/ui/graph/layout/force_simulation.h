#pragma once

#include "ui/graph/layout/graph_records.h"
#include "ui/graph/layout/layout_random.h"
#include "ui/graph/layout/layout_settings.h"
#include "ui/graph/layout/many_body_force.h"

#include <memory>
#include <vector>

namespace zorel::ui::graph {

// The force-directed simulation itself, without any notion of time: springs along the
// links, repulsion between all nodes, centring, and velocity integration with cooling.
// One tick advances the shared node records by one step.
class ForceSimulation {
public:
    static constexpr double alphaDecay = 0.0228;
    static constexpr double velocityDecay = 0.4;

    explicit ForceSimulation(LayoutSettings settings) : settings_(settings) {}

    // Adopts new records: alpha back to 1, nodes without a position on the starting
    // spiral, and the springs' strengths and biases from the node degrees.
    void takeData(std::shared_ptr<GraphRecords> records);

    void tick();

    const std::shared_ptr<GraphRecords>& records() const { return records_; }
    LayoutSettings settings() const { return settings_; }
    double alpha() const { return alpha_; }
    double alphaTarget() const { return alphaTarget_; }
    void setAlphaTarget(double target) { alphaTarget_ = target; }

    struct Spring {
        int source;
        int target;
        double strength;
        double bias; // the share of the pull that moves the target
    };
    const std::vector<Spring>& springs() const { return springs_; }

    // Where the node with this list index starts when it has no position yet: on a sunflower
    // spiral around the origin, so that the nodes start evenly spread and apart.
    static double spiralX(int index);
    static double spiralY(int index);

private:
    void placeNodes();
    void applyLinkForce();
    void applyCentreForce();
    void integrate();

    LayoutSettings settings_;
    std::shared_ptr<GraphRecords> records_;
    std::vector<Spring> springs_;
    ManyBodyForce manyBody_;
    LayoutRandom random_;
    double alpha_ = 1;
    double alphaTarget_ = 0;
};

} // namespace zorel::ui::graph
