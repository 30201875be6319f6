/*
 * Drives a ForceSimulation by a clock: restart stamps the time and sets it running, and each frame
 * ticks the simulation once until more than coolDownMs has passed since that stamp. Fix and
 * release do nothing before records arrive.
 */
#include "ui/graph/layout/force_layout.h"

#include <chrono>

namespace zorel::ui::graph {

ForceLayout::ForceLayout(LayoutSettings settings, Clock clock)
    : simulation_(settings), clock_(std::move(clock)) {}

ForceLayout::Clock ForceLayout::steadyClock() {
    return [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
}

void ForceLayout::takeData(std::shared_ptr<GraphRecords> records) {
    running_ = false;
    simulation_.takeData(std::move(records));
    restart();
}

bool ForceLayout::frame() {
    if (!running_)
        return false;
    ++ticks_;
    // Restarted at 1000 ms, a frame at 16000 ms still ticks, while one at 16001 ms stops without
    // moving anything.
    if (clock_() - restartedAt_ > coolDownMs) {
        running_ = false;
        return false;
    }
    simulation_.tick();
    return true;
}

void ForceLayout::fix(int node, double x, double y) {
    if (const auto& nodes = records())
        nodes->fix(node, x, y);
}

void ForceLayout::release(int node) {
    if (const auto& nodes = records())
        nodes->release(node);
}

void ForceLayout::restart() {
    ticks_ = 0;
    restartedAt_ = clock_();
    running_ = true;
}

} // namespace zorel::ui::graph
