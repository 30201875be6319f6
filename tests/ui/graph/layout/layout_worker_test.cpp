#include "graph_fixtures.h"
#include "support/wait.h"
#include "ui/graph/layout/force_simulation.h"
#include "ui/graph/layout/layout_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zorel::ui::graph;
using zorel::testing::waitUntil;

namespace {

class LayoutWorkerTest : public ::testing::Test {
protected:
    std::atomic<std::int64_t> now{1'000'000};
    LayoutWorker worker{LayoutWorker::Threading::OwnThread, [this] { return now.load(); }};

    // The first snapshot of `layout` that reflects command `number`.
    std::shared_ptr<const LayoutSnapshot> publishedAfter(LayoutWorker::LayoutId layout,
                                                         std::uint64_t number) {
        std::shared_ptr<const LayoutSnapshot> latest;
        waitUntil([&] {
            latest = worker.latest(layout);
            return latest && latest->commandsApplied >= number;
        });
        return latest;
    }
};

// On its own thread the worker carries out commands in the order sent and publishes what
// they did: a node fixed and moved by a drag is drawn there, and is free after its release.
TEST_F(LayoutWorkerTest, CarriesOutCommandsInOrderAndPublishesTheirEffect) {
    const auto records = makeRecords({"A", "B", "C"}, {{"A", "B"}});
    const LayoutWorker::LayoutId layout = worker.addLayout(LayoutSettings::fullPane());
    EXPECT_EQ(worker.latest(layout), nullptr);

    auto snapshot = publishedAfter(layout, worker.takeData(layout, records));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->records, records);
    EXPECT_EQ(snapshot->nodeCount(), 3);
    EXPECT_TRUE(snapshot->running);
    for (int node = 0; node < 3; ++node)
        EXPECT_TRUE(snapshot->hasPosition(node));

    worker.fix(layout, 1, 500, -300);
    worker.restartWithAlphaTarget(layout, 0.3);
    snapshot = publishedAfter(layout, worker.fix(layout, 1, 520, -310));
    EXPECT_EQ(snapshot->x[1], 520);
    EXPECT_EQ(snapshot->y[1], -310);
    EXPECT_EQ(snapshot->alphaTarget, 0.3);

    // Frames go on while it runs, and the pinned node stays where it was put.
    const auto pinned = snapshot;
    ASSERT_TRUE(waitUntil([&] { return worker.latest(layout) != pinned; }));
    EXPECT_EQ(worker.latest(layout)->x[1], 520);

    worker.release(layout, 1);
    snapshot = publishedAfter(layout, worker.restartWithAlphaTarget(layout, 0));
    EXPECT_EQ(snapshot->alphaTarget, 0);
    ASSERT_TRUE(waitUntil([&] { return worker.latest(layout)->x[1] != 520; }));
}

// Fifteen seconds after its last restart the layout stands still: one last snapshot says
// so, and nothing is published after it.
TEST_F(LayoutWorkerTest, StopsFifteenSecondsAfterARestartAndThenPublishesNothing) {
    const LayoutWorker::LayoutId layout = worker.addLayout(LayoutSettings::mini());
    publishedAfter(layout, worker.takeData(layout, makeNodes(20)));
    now += ForceLayout::coolDownMs + 1;
    ASSERT_TRUE(waitUntil([&] { return !worker.latest(layout)->running; }));
    const auto still = worker.latest(layout);
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * LayoutWorker::framePeriodMs));
    EXPECT_EQ(worker.latest(layout), still);

    // A restart brings it back.
    const auto restarted = publishedAfter(layout, worker.restartWithAlphaTarget(layout, 0));
    EXPECT_TRUE(restarted->running);
}

// Two views of one graph move the same records, each layout with its own forces.
TEST_F(LayoutWorkerTest, TwoLayoutsOfOneGraphMoveTheSameNodes) {
    LayoutWorker caller(LayoutWorker::Threading::CallerThread, [this] { return now.load(); });
    const auto records = makeRecords({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}});
    const auto full = caller.addLayout(LayoutSettings::fullPane());
    const auto mini = caller.addLayout(LayoutSettings::mini());
    caller.takeData(full, records);
    caller.takeData(mini, records);
    // On the caller's thread every command is carried out at once.
    EXPECT_EQ(caller.latest(full)->x[0], ForceSimulation::spiralX(0));

    caller.runFrame(full);
    const std::vector<double> afterFull = caller.latest(full)->x;
    EXPECT_NE(afterFull[0], ForceSimulation::spiralX(0));
    caller.runFrame(mini);
    EXPECT_NE(caller.latest(mini)->x, afterFull); // the small layout moved on from there
    EXPECT_EQ(caller.latest(mini)->x, records->x);
    EXPECT_EQ(caller.latest(full)->x, afterFull); // a snapshot never changes

    caller.removeLayout(mini);
    EXPECT_EQ(caller.latest(mini), nullptr);
    caller.runFrame(full);
    EXPECT_EQ(caller.latest(full)->x, records->x);
}

// Commands for a layout that is gone, or for nodes the graph does not have, change nothing.
TEST_F(LayoutWorkerTest, IgnoresCommandsForLayoutsAndNodesThatDoNotExist) {
    const auto layout = worker.addLayout(LayoutSettings::fullPane());
    const auto records = makeNodes(2);
    publishedAfter(layout, worker.takeData(layout, records));
    worker.fix(layout, 7, 1, 1);
    worker.fix(layout, -1, 1, 1);
    worker.release(layout, 9);
    const auto snapshot = publishedAfter(layout, worker.fix(layout + 1, 0, 1, 1) - 1);
    EXPECT_EQ(snapshot->nodeCount(), 2);
    worker.removeLayout(layout);
    worker.fix(layout, 0, 1, 1);
    EXPECT_TRUE(waitUntil([&] { return worker.latest(layout) == nullptr; }));
}

} // namespace
