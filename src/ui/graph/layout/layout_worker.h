#pragma once

#include "ui/graph/layout/force_layout.h"
#include "ui/graph/layout/layout_snapshot.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace zorel::ui::graph {

// Runs the layouts of the graph views, each advanced one tick per frame of about 16 ms, and
// publishes their positions after every frame for the views to draw. With its own thread
// the interface never waits for a tick: a large graph then moves at whatever pace its ticks
// allow while the interface stays responsive. Layouts that move the same node records (the
// two views of one graph) run on the same worker, one after the other within a frame, so the
// records are only ever touched by one thread.
//
// Views speak to their layout by commands, carried out in the order sent before the
// layout's next frame; each snapshot says how many of them it already reflects.
class LayoutWorker {
public:
    // `OwnThread` for the application; `CallerThread` carries out every command at once and
    // runs frames only when `runFrame` is called, for tests that step through time.
    enum class Threading { OwnThread, CallerThread };
    using LayoutId = int;
    static constexpr int framePeriodMs = 16;

    explicit LayoutWorker(Threading threading,
                          ForceLayout::Clock clock = ForceLayout::steadyClock());
    ~LayoutWorker();
    LayoutWorker(const LayoutWorker&) = delete;
    LayoutWorker& operator=(const LayoutWorker&) = delete;

    Threading threading() const { return threading_; }

    LayoutId addLayout(LayoutSettings settings);
    void removeLayout(LayoutId layout);

    // Each returns the number of the command, to compare with a snapshot's
    // `commandsApplied`. Records handed over belong to the worker from then on: their
    // positions are read only through snapshots.
    std::uint64_t takeData(LayoutId layout, std::shared_ptr<GraphRecords> records);
    // Pins a node at a position (and puts it there), or frees it again.
    std::uint64_t fix(LayoutId layout, int node, double x, double y);
    std::uint64_t release(LayoutId layout, int node);
    // Sets the alpha target and restarts the engine for another 15 s.
    std::uint64_t restartWithAlphaTarget(LayoutId layout, double alphaTarget);

    // The layout's positions as last published; null before its first data.
    std::shared_ptr<const LayoutSnapshot> latest(LayoutId layout) const;

    // Caller thread only: one frame of the layout, published at once, as each view
    // advanced its own layout on the interface thread.
    void runFrame(LayoutId layout);

private:
    struct Command;
    struct Slot {
        std::unique_ptr<ForceLayout> layout;
        std::uint64_t commandsApplied = 0;
        bool changed = false; // moved or commanded since it was last published
    };

    std::uint64_t send(Command command);
    void apply(const Command& command);
    bool anyRunning() const;
    void frame(Slot& slot);
    void frameAll();
    void publishChanged();
    void loop();

    const Threading threading_;
    ForceLayout::Clock clock_;

    mutable std::mutex mutex_; // guards everything up to `slots_`
    std::condition_variable wake_;
    std::deque<Command> queue_;
    std::uint64_t commandsSent_ = 0;
    LayoutId nextId_ = 1;
    bool stop_ = false;
    std::map<LayoutId, std::shared_ptr<const LayoutSnapshot>> published_;

    // Touched only by the thread that runs the layouts.
    std::map<LayoutId, Slot> slots_;

    std::thread thread_;
};

} // namespace zorel::ui::graph
