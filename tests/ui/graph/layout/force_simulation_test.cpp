/*
 * Tests `ForceSimulation` on its own, without a clock. Taking data places the nodes and builds
 * springs from the links. Each `tick` moves alpha towards its target, applies the spring,
 * repulsion and centring forces to the shared records, and damps the velocities. The cases cover
 * the spiral placement, spring weights from node degrees, alpha's decay, one tick traced by hand,
 * fixed and coincident nodes, repeatability, and the distance at which linked nodes settle.
 */
#include "graph_fixtures.h"
#include "ui/graph/layout/force_simulation.h"

#include <gtest/gtest.h>

#include <cmath>

using zorel::ui::graph::ForceSimulation;
using zorel::ui::graph::GraphInput;
using zorel::ui::graph::GraphRecords;
using zorel::ui::graph::LayoutSettings;

TEST(ForceSimulationTest, PlacesUnpositionedNodesOnTheSunflowerSpiral) {
    // radius 10·√(0.5 + i), angle i · 2.39996322972865…
    struct Expected {
        double x, y;
    };
    // Node 0 has radius 10·√0.5 ≈ 7.0711 at angle 0, so it lies at (7.0710678, 0). Each following
    // node turns by the same angle on a wider radius.
    const Expected expected[] = {{7.0710678, 0},
                                 {-9.0308875, 8.2730327},
                                 {1.3823221, -15.7508471},
                                 {11.3828488, 14.8469106}};
    ForceSimulation simulation(LayoutSettings::fullPane());
    simulation.takeData(makeNodes(4));
    const GraphRecords& nodes = *simulation.records();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(nodes.x[i], expected[i].x, 1e-6) << "node " << i;
        EXPECT_NEAR(nodes.y[i], expected[i].y, 1e-6) << "node " << i;
        EXPECT_EQ(nodes.vx[i], 0);
        EXPECT_EQ(nodes.vy[i], 0);
    }
    EXPECT_EQ(simulation.alpha(), 1);
}

TEST(ForceSimulationTest, KeepsExistingAndFixedPositionsWhenTakingData) {
    auto records = makeNodes(3);
    records->x[0] = 50;
    records->y[0] = -20;
    records->vx[0] = 3;
    records->vy[0] = 4;
    records->fix(1, 7, 8);
    // Node 2 is placed on the spiral like a node with no position. Node 0 keeps both its position
    // and its velocity, and node 1 keeps its fixed position.
    records->x[2] = 1; // half a position counts as none
    ForceSimulation simulation(LayoutSettings::fullPane());
    simulation.takeData(records);
    EXPECT_EQ(records->x[0], 50);
    EXPECT_EQ(records->y[0], -20);
    EXPECT_EQ(records->vx[0], 3);
    EXPECT_EQ(records->x[1], 7);
    EXPECT_EQ(records->y[1], 8);
    EXPECT_EQ(records->x[2], ForceSimulation::spiralX(2));
    EXPECT_EQ(records->y[2], ForceSimulation::spiralY(2));
}

TEST(ForceSimulationTest, SpringStrengthAndBiasFollowTheNodeDegrees) {
    struct Case {
        const char* name;
        std::shared_ptr<GraphRecords> records;
        std::vector<ForceSimulation::Spring> springs;
    };
    // The expected values follow strength = 1 / min(degree of source, degree of target) and bias =
    // degree of source / sum of both degrees. In the chain, A–B has degrees 1 and 2, which gives
    // strength 1 and bias 1/3.
    const Case cases[] = {
        {"two links A to B give A and B degree 2",
         makeRecords({"A", "B"}, {{"A", "B"}, {"A", "B"}}),
         {{0, 1, 0.5, 0.5}, {0, 1, 0.5, 0.5}}},
        {"a chain weakens the springs at its busy middle",
         makeRecords({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}}),
         {{0, 1, 1.0, 1.0 / 3}, {1, 2, 1.0, 2.0 / 3}}},
        {"a star: each spoke has strength 1, the hub end moves little",
         makeRecords({"H", "a", "b", "c"}, {{"a", "H"}, {"H", "b"}, {"c", "H"}}),
         {{1, 0, 1.0, 0.25}, {0, 2, 1.0, 0.75}, {3, 0, 1.0, 0.25}}},
        {"links to unknown nodes are dropped",
         makeRecords({"A", "B"}, {{"A", "nowhere"}, {"A", "B"}}),
         {{0, 1, 1.0, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForceSimulation simulation(LayoutSettings::fullPane());
        simulation.takeData(c.records);
        const auto& springs = simulation.springs();
        // Springs keep the links' order and direction, so each one is compared with the expected
        // spring at the same index.
        ASSERT_EQ(springs.size(), c.springs.size());
        for (std::size_t i = 0; i < springs.size(); ++i) {
            EXPECT_EQ(springs[i].source, c.springs[i].source);
            EXPECT_EQ(springs[i].target, c.springs[i].target);
            EXPECT_DOUBLE_EQ(springs[i].strength, c.springs[i].strength);
            EXPECT_DOUBLE_EQ(springs[i].bias, c.springs[i].bias);
        }
    }
}

TEST(ForceSimulationTest, OneNoteSitsOnTheOriginAfterOneTick) {
    ForceSimulation simulation(LayoutSettings::fullPane());
    simulation.takeData(makeNodes(1));
    simulation.tick();
    // The single node starts on the spiral at about (7.07, 0). Centring moves the mean of all
    // positions to the origin, and for one node that mean is the node itself.
    EXPECT_EQ(simulation.records()->x[0], 0);
    EXPECT_EQ(simulation.records()->y[0], 0);
}

TEST(ForceSimulationTest, AlphaMovesTowardsItsTargetEachTick) {
    ForceSimulation simulation(LayoutSettings::fullPane());
    simulation.takeData(makeNodes(2));
    simulation.tick();
    EXPECT_DOUBLE_EQ(simulation.alpha(), 1 - 0.0228);
    simulation.setAlphaTarget(0.3);
    simulation.tick();
    // With the target at 0.3, the second tick closes 0.0228 of the gap: 0.9772 + (0.3 − 0.9772) ·
    // 0.0228 ≈ 0.9640.
    EXPECT_DOUBLE_EQ(simulation.alpha(), 0.9772 + (0.3 - 0.9772) * 0.0228);
}

TEST(ForceSimulationTest, FirstTickOfTwoLinkedNodesFollowsTheForcesByHand) {
    // Two nodes on the x axis, 10 apart, with a spring of rest length 100: every force is
    // along x, so one tick can be followed by hand.
    auto records = makeRecords({"A", "B"}, {{"A", "B"}});
    records->x = {0, 10};
    records->y = {0, 0};
    ForceSimulation simulation(LayoutSettings::fullPane());
    simulation.takeData(records);
    simulation.tick();
    const double alpha = 1 - 0.0228;
    // Spring: dx = 10, the jiggle stands in for dy = 0 (negligible), pull = (10 - 100) / 10
    // · alpha · 1, split half and half.
    const double spring = 10 * (10.0 - 100) / 10 * alpha * 0.5;
    // Repulsion: each node pushes the other by 10 · (−200) · alpha / 100 away from it.
    const double repulsion = 10 * -200 * alpha / 100;
    // The factor 0.6 is the share of each velocity kept. A's forces sum to −65·alpha, so A gets
    // −39·alpha ≈ −38.11 and B gets +38.11. The mean x stays 5, so both nodes shift left by 5,
    // which puts A near −43.11.
    const double vxB = (-spring - repulsion) * 0.6;
    const double vxA = (spring + repulsion) * 0.6;
    const double meanX = (0 + vxA + 10 + vxB) / 2;
    EXPECT_NEAR(records->vx[0], vxA, 1e-6);
    EXPECT_NEAR(records->vx[1], vxB, 1e-6);
    EXPECT_NEAR(records->x[0], vxA - meanX, 1e-6);
    EXPECT_NEAR(records->x[1], 10 + vxB - meanX, 1e-6);
    EXPECT_NEAR(records->y[0], 0, 1e-5);
}

TEST(ForceSimulationTest, AFixedNodeStaysAtItsFixedPositionWithoutVelocity) {
    auto records = makeRecords({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}});
    ForceSimulation simulation(LayoutSettings::fullPane());
    simulation.takeData(records);
    // Fixing the node after `takeData` still holds through five ticks: it stays at (40, −30) with
    // zero velocity. After `release`, the next tick moves it.
    records->fix(1, 40, -30);
    for (int i = 0; i < 5; ++i)
        simulation.tick();
    EXPECT_EQ(records->x[1], 40);
    EXPECT_EQ(records->y[1], -30);
    EXPECT_EQ(records->vx[1], 0);
    records->release(1);
    simulation.tick();
    EXPECT_NE(records->x[1], 40);
}

TEST(ForceSimulationTest, NodesOnOnePointAreDrivenApartWithoutDividingByZero) {
    auto records = makeRecords({"A", "B", "C"}, {{"A", "B"}, {"A", "B"}});
    // All three nodes share one point, so every distance between them starts at zero. After 50
    // ticks the positions must be finite, and A and B must be more than 1 apart.
    records->x = {5, 5, 5};
    records->y = {5, 5, 5};
    ForceSimulation simulation(LayoutSettings::fullPane());
    simulation.takeData(records);
    for (int i = 0; i < 50; ++i)
        simulation.tick();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(records->x[i]) && std::isfinite(records->y[i])) << i;
    }
    EXPECT_GT(std::hypot(records->x[0] - records->x[1], records->y[0] - records->y[1]), 1);
}

TEST(ForceSimulationTest, TheSameDataSettlesTheSameWay) {
    auto run = [] {
        auto records = makeRecords({"A", "B", "C", "D", "E"},
                                   {{"A", "B"}, {"B", "C"}, {"C", "A"}, {"D", "E"}});
        ForceSimulation simulation(LayoutSettings::mini());
        simulation.takeData(records);
        for (int i = 0; i < 100; ++i)
            simulation.tick();
        return records->x;
    };
    // Two separate runs on the same input must give exactly equal x positions, not merely close
    // ones.
    EXPECT_EQ(run(), run());
}

TEST(ForceSimulationTest, LinkedNodesSettleNearTheLinkDistance) {
    // Each settings profile is checked against its own link distance.
    for (const LayoutSettings settings : {LayoutSettings::fullPane(), LayoutSettings::mini()}) {
        auto records = makeRecords({"A", "B"}, {{"A", "B"}});
        ForceSimulation simulation(settings);
        simulation.takeData(records);
        for (int i = 0; i < 300; ++i)
            simulation.tick();
        const double distance =
            std::hypot(records->x[0] - records->x[1], records->y[0] - records->y[1]);
        // Repulsion stretches the spring a little beyond its rest length.
        EXPECT_GT(distance, settings.linkDistance);
        EXPECT_LT(distance, settings.linkDistance * 1.6);
        // With two nodes, centring keeps their x positions summing to zero.
        EXPECT_NEAR(records->x[0] + records->x[1], 0, 1e-9);
    }
}
