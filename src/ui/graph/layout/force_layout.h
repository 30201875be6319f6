#pragma once

#include "ui/graph/layout/force_simulation.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zorel::ui::graph {

// The layout a graph view owns: the simulation plus the engine that advances it one tick
// per displayed frame for 15 s after each restart, then stands still until the next one
// (new data, a node drag). Stopping on time rather than on a small alpha keeps a slow
// display from animating forever.
class ForceLayout {
public:
    // Milliseconds on a monotonic clock; tests inject their own.
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t coolDownMs = 15000;

    explicit ForceLayout(LayoutSettings settings, Clock clock = steadyClock());

    // Adopts new records (shared with the other view when both show the same graph) and
    // restarts.
    void takeData(std::shared_ptr<GraphRecords> records);

    // Runs the engine for one display frame; true when the nodes moved, so the frame needs
    // drawing.
    bool frame();

    // Pins a node (while it is dragged) and frees it again.
    void fix(int node, double x, double y);
    void release(int node);

    // 0.3 keeps the layout warm while a drag counts, 0 lets it cool again.
    void setAlphaTarget(double target) { simulation_.setAlphaTarget(target); }
    void restart();

    bool isRunning() const { return running_; }
    int tickCount() const { return ticks_; }
    const ForceSimulation& simulation() const { return simulation_; }
    const std::shared_ptr<GraphRecords>& records() const { return simulation_.records(); }

    static Clock steadyClock();

private:
    ForceSimulation simulation_;
    Clock clock_;
    bool running_ = false;
    int ticks_ = 0;
    std::int64_t restartedAt_ = 0;
};

} // namespace zorel::ui::graph
