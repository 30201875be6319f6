/*
 * Checks `ForceLayout`, which runs a force simulation one tick per frame on a clock the fixture
 * supplies as `now`, in milliseconds. Each test hands it shared node records, calls `frame` while
 * moving `now`, and reads the tick count, the running state, alpha and the positions written into
 * the records.
 */
#include "graph_fixtures.h"
#include "ui/graph/layout/force_layout.h"

#include <gtest/gtest.h>

using zorel::ui::graph::ForceLayout;
using zorel::ui::graph::LayoutSettings;

namespace {

class ForceLayoutTest : public ::testing::Test {
protected:
    std::int64_t now = 1'000'000;
    // The clock lambda reads the fixture's `now`, so a test moves time simply by changing that
    // field.
    ForceLayout layout{LayoutSettings::fullPane(), [this] { return now; }};
};

} // namespace

TEST_F(ForceLayoutTest, RunsOneTickPerFrameAfterTakingData) {
    auto records = makeRecords({"A", "B", "C"}, {{"A", "B"}});
    layout.takeData(records);
    EXPECT_TRUE(layout.isRunning());
    EXPECT_EQ(layout.tickCount(), 0);
    const double startX = records->x[2];
    EXPECT_TRUE(layout.frame());
    EXPECT_TRUE(layout.frame());
    EXPECT_EQ(layout.tickCount(), 2);
    // Each tick moves alpha 0.0228 of the way towards its target of 0, so it goes from 1 to 0.9772
    // to about 0.9550.
    EXPECT_DOUBLE_EQ(layout.simulation().alpha(), (1 - 0.0228) * (1 - 0.0228));
    EXPECT_NE(records->x[2], startX);
}

TEST_F(ForceLayoutTest, StandsStillFifteenSecondsAfterARestartEvenWhileStillHot) {
    auto records = makeRecords({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}});
    layout.takeData(records);
    layout.frame();
    now += 15000; // a frame exactly at 15 s still runs
    EXPECT_TRUE(layout.frame());
    now += 1;
    const auto positions = records->x;
    // One millisecond past 15 s the layout stops, with alpha still about 0.955, and later frames
    // leave the positions untouched.
    EXPECT_FALSE(layout.frame());
    EXPECT_FALSE(layout.isRunning());
    EXPECT_GT(layout.simulation().alpha(), 0.9); // only two ticks happened
    now += 60000;
    EXPECT_FALSE(layout.frame());
    EXPECT_EQ(records->x, positions);
}

TEST_F(ForceLayoutTest, ADragRestartsTheStoppedEngineAndTheReleaseCoolsItAgain) {
    auto records = makeRecords({"A", "B"}, {{"A", "B"}});
    layout.takeData(records);
    // Twenty seconds after the data was taken, the first frame already finds the layout stopped.
    now += 20000;
    EXPECT_FALSE(layout.frame());

    // What the view does while a drag counts: pin the node, warm up, restart.
    layout.fix(0, 30, 40);
    layout.setAlphaTarget(0.3);
    // A restart sets the tick count back to 0 and the layout runs again, keeping the fixed node at
    // (30, 40).
    layout.restart();
    EXPECT_EQ(layout.tickCount(), 0);
    EXPECT_TRUE(layout.frame());
    EXPECT_EQ(records->x[0], 30);
    EXPECT_EQ(records->y[0], 40);
    EXPECT_EQ(layout.simulation().alphaTarget(), 0.3);

    // The release frees the node and lets the layout settle for another 15 s.
    now += 10000;
    layout.release(0);
    layout.setAlphaTarget(0);
    // The 15 s window counts from this second restart, 10 s after the first. A frame 14 s later
    // still runs, and one at 15.001 s does not.
    layout.restart();
    now += 14000;
    EXPECT_TRUE(layout.frame());
    EXPECT_NE(records->x[0], 30);
    now += 1001;
    EXPECT_FALSE(layout.frame());
}

TEST_F(ForceLayoutTest, NewDataRestartsFromTheSpiral) {
    layout.takeData(makeNodes(4));
    now += 16000;
    layout.frame();
    ASSERT_FALSE(layout.isRunning());
    auto rebuilt = makeNodes(4); // the store makes new records on every rebuild
    // The new records have no positions, so they are placed on the spiral again and alpha returns
    // to 1.
    layout.takeData(rebuilt);
    EXPECT_TRUE(layout.isRunning());
    EXPECT_EQ(layout.simulation().alpha(), 1);
    EXPECT_EQ(rebuilt->x[3], zorel::ui::graph::ForceSimulation::spiralX(3));
}

TEST_F(ForceLayoutTest, TwoLayoutsMoveTheSameSharedRecords) {
    ForceLayout mini{LayoutSettings::mini(), [this] { return now; }};
    auto records = makeRecords({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}});
    layout.takeData(records);
    for (int i = 0; i < 10; ++i)
        layout.frame();
    const auto laidOut = records->x;
    // A view that appears later keeps the positions the other one reached.
    mini.takeData(records);
    EXPECT_EQ(records->x, laidOut);
    layout.frame();
    const auto afterFull = records->x;
    // Both layouts write into the same records, so a frame of the mini layout moves the positions
    // that the full one just left.
    mini.frame();
    EXPECT_NE(records->x, afterFull);
}

TEST_F(ForceLayoutTest, AFrameWithoutDataDoesNothing) {
    EXPECT_FALSE(layout.frame());
    // Empty records still count as data, so a frame then runs.
    layout.takeData(makeNodes(0));
    EXPECT_TRUE(layout.frame());
}
