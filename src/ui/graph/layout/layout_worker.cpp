/*
 * Queues commands for layouts kept in slots by id and, on its own thread, applies them and then
 * advances every running layout once per frame period, publishing snapshots of changed slots under
 * the mutex. Senders hold the mutex only to number and enqueue; the thread takes the whole queue
 * at once, releases the mutex while applying and ticking, and retakes it only to publish. In
 * caller-thread mode send applies and publishes at once, and frames run only through runFrame.
 */
#include "ui/graph/layout/layout_worker.h"

#include "ui/graph/layout/background_priority.h"

#include <chrono>
#include <utility>
#include <variant>

namespace zorel::ui::graph {

namespace {

struct Add {
    LayoutSettings settings;
};
struct Remove {};
struct TakeData {
    std::shared_ptr<GraphRecords> records;
};
struct Fix {
    int node;
    double x, y;
};
struct Release {
    int node;
};
struct Restart {
    double alphaTarget;
};

} // namespace

struct LayoutWorker::Command {
    LayoutId layout;
    std::uint64_t number;
    std::variant<Add, Remove, TakeData, Fix, Release, Restart> action;
};

// Starting the thread in the body means every member, the mutex and queue included, exists before
// loop runs.
LayoutWorker::LayoutWorker(Threading threading, ForceLayout::Clock clock)
    : threading_(threading), clock_(std::move(clock)) {
    if (threading_ == Threading::OwnThread)
        thread_ = std::thread([this] { loop(); });
}

// Setting stop_ under the mutex keeps the waiting loop from missing it between checking its
// predicate and sleeping.
LayoutWorker::~LayoutWorker() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

LayoutWorker::LayoutId LayoutWorker::addLayout(LayoutSettings settings) {
    LayoutId id;
    {
        const std::lock_guard lock(mutex_);
        // The Add goes through the queue like every other command, so its slot exists before any
        // later command for that id is applied.
        id = nextId_++;
    }
    send({id, 0, Add{settings}});
    return id;
}

void LayoutWorker::removeLayout(LayoutId layout) {
    send({layout, 0, Remove{}});
}

std::uint64_t LayoutWorker::takeData(LayoutId layout, std::shared_ptr<GraphRecords> records) {
    return send({layout, 0, TakeData{std::move(records)}});
}

std::uint64_t LayoutWorker::fix(LayoutId layout, int node, double x, double y) {
    return send({layout, 0, Fix{node, x, y}});
}

std::uint64_t LayoutWorker::release(LayoutId layout, int node) {
    return send({layout, 0, Release{node}});
}

std::uint64_t LayoutWorker::restartWithAlphaTarget(LayoutId layout, double alphaTarget) {
    return send({layout, 0, Restart{alphaTarget}});
}

std::shared_ptr<const LayoutSnapshot> LayoutWorker::latest(LayoutId layout) const {
    const std::lock_guard lock(mutex_);
    const auto found = published_.find(layout);
    return found == published_.end() ? nullptr : found->second;
}

std::uint64_t LayoutWorker::send(Command command) {
    {
        const std::lock_guard lock(mutex_);
        // Numbers rise by one per command across all layouts and are assigned under the same lock
        // as the enqueue, so queue order matches numbering.
        command.number = ++commandsSent_;
        if (threading_ == Threading::OwnThread)
            queue_.push_back(command);
    }
    if (threading_ == Threading::OwnThread) {
        wake_.notify_one();
    } else {
        apply(command);
        publishChanged();
    }
    return command.number;
}

void LayoutWorker::apply(const Command& command) {
    if (const auto* add = std::get_if<Add>(&command.action)) {
        // Add replaces any slot with this id and leaves changed false, so latest stays null until
        // data arrives.
        Slot& slot = slots_[command.layout];
        slot.layout = std::make_unique<ForceLayout>(add->settings, clock_);
        slot.commandsApplied = command.number;
        return;
    }
    const auto found = slots_.find(command.layout);
    if (found == slots_.end())
        return;
    if (std::holds_alternative<Remove>(command.action)) {
        slots_.erase(found);
        // Only published_ is shared with other threads, so the lock is taken just for this erase.
        const std::lock_guard lock(mutex_);
        published_.erase(command.layout);
        return;
    }
    Slot& slot = found->second;
    ForceLayout& layout = *slot.layout;
    const auto& records = layout.records();
    std::visit(
        [&](const auto& action) {
            using Action = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<Action, TakeData>) {
                layout.takeData(action.records);
            } else if constexpr (std::is_same_v<Action, Fix>) {
                // Out-of-range nodes and commands before any data are ignored, yet still count as
                // applied below.
                if (records && action.node >= 0 && action.node < records->nodeCount()) {
                    // Writing the position directly makes the next snapshot show the node there
                    // even before a tick.
                    records->x[action.node] = action.x;
                    records->y[action.node] = action.y;
                    layout.fix(action.node, action.x, action.y);
                }
            } else if constexpr (std::is_same_v<Action, Release>) {
                if (records && action.node >= 0 && action.node < records->nodeCount())
                    layout.release(action.node);
            } else if constexpr (std::is_same_v<Action, Restart>) {
                layout.setAlphaTarget(action.alphaTarget);
                layout.restart();
            }
        },
        command.action);
    slot.commandsApplied = command.number;
    // Every applied command marks the slot changed, so the next snapshot reports the new
    // commandsApplied even if nothing moved.
    slot.changed = true;
}

bool LayoutWorker::anyRunning() const {
    for (const auto& [id, slot] : slots_) {
        if (slot.layout->isRunning())
            return true;
    }
    return false;
}

void LayoutWorker::runFrame(LayoutId layout) {
    if (threading_ != Threading::CallerThread)
        return;
    const auto found = slots_.find(layout);
    if (found == slots_.end())
        return;
    frame(found->second);
    publishChanged();
}

void LayoutWorker::frame(Slot& slot) {
    const bool wasRunning = slot.layout->isRunning();
    // A frame counts as a change when nodes moved or when the layout just stopped, so the last
    // snapshot shows running false.
    if (slot.layout->frame() || wasRunning != slot.layout->isRunning())
        slot.changed = true;
}

void LayoutWorker::frameAll() {
    for (auto& [id, slot] : slots_)
        frame(slot);
}

void LayoutWorker::publishChanged() {
    std::vector<std::pair<LayoutId, std::shared_ptr<const LayoutSnapshot>>> fresh;
    for (auto& [id, slot] : slots_) {
        if (!slot.changed)
            continue;
        slot.changed = false;
        const ForceLayout& layout = *slot.layout;
        // A layout without records publishes nothing, yet its changed flag is still cleared.
        if (!layout.records())
            continue;
        auto snapshot = LayoutSnapshot::capture(layout.records());
        snapshot->running = layout.isRunning();
        snapshot->alphaTarget = layout.simulation().alphaTarget();
        snapshot->commandsApplied = slot.commandsApplied;
        fresh.emplace_back(id, std::move(snapshot));
    }
    if (fresh.empty())
        return;
    // Snapshots are built without the lock and only stored under it, keeping calls to latest
    // short.
    const std::lock_guard lock(mutex_);
    for (auto& [id, snapshot] : fresh)
        published_[id] = std::move(snapshot);
}

void LayoutWorker::loop() {
    lowerCurrentThreadPriority();
    using std::chrono::steady_clock;
    constexpr auto period = std::chrono::milliseconds(framePeriodMs);
    auto nextFrame = steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const auto ready = [this] { return stop_ || !queue_.empty(); };
        // With a layout running it sleeps at most until the next frame time; otherwise only until
        // a command or stop arrives.
        if (!ready()) {
            if (anyRunning())
                wake_.wait_until(lock, nextFrame, ready);
            else
                wake_.wait(lock, ready);
        }
        if (stop_)
            break;
        std::deque<Command> commands;
        // Swapping the queue takes every waiting command at once and lets senders enqueue freely
        // while these are applied.
        commands.swap(queue_);
        lock.unlock();

        for (const Command& command : commands)
            apply(command);
        const auto now = steady_clock::now();
        // Commands that wake the thread before the frame time are applied and published without a
        // tick.
        if (anyRunning() && now >= nextFrame) {
            frameAll();
            // A frame that took longer than its period is followed at once, never by a
            // burst of frames to catch up.
            nextFrame = now + period;
        }
        publishChanged();

        lock.lock();
    }
}

} // namespace zorel::ui::graph
