/*
 * Checks ManyBodyForce's tree-approximated repulsion against a brute-force pairwise sum and
 * against hand-worked two-node cases. exactPushes computes the reference push for every node, and
 * scatteredNodes builds normally distributed positions with zero velocity. Each test calls apply
 * with one fixed strength and alpha, then reads the velocity it leaves in vx and vy. Cases cover
 * softening under distance 1, coincident nodes, a lone node, and one force object reused across
 * graph sizes.
 */
#include "graph_fixtures.h"
#include "ui/graph/layout/layout_random.h"
#include "ui/graph/layout/many_body_force.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using zorel::ui::graph::GraphRecords;
using zorel::ui::graph::LayoutRandom;
using zorel::ui::graph::ManyBodyForce;

namespace {

// A negative strength turns each push away from the other node, since dx times strength has the
// opposite sign to dx.
constexpr double strength = -200;
constexpr double alpha = 0.5;

// The exact sum over all pairs that the tree approximates (no coincident nodes).
std::vector<std::pair<double, double>> exactPushes(const GraphRecords& nodes) {
    std::vector<std::pair<double, double>> pushes(nodes.nodeCount(), {0.0, 0.0});
    for (int i = 0; i < nodes.nodeCount(); ++i) {
        for (int j = 0; j < nodes.nodeCount(); ++j) {
            if (i == j)
                continue;
            const double dx = nodes.x[j] - nodes.x[i], dy = nodes.y[j] - nodes.y[i];
            double distanceSquared = dx * dx + dy * dy;
            // Pairs under 1 apart divide by the distance instead of its square, so d² = 0.25
            // divides by 0.5, which keeps close pushes bounded.
            if (distanceSquared < 1)
                distanceSquared = std::sqrt(distanceSquared);
            pushes[i].first += dx * strength * alpha / distanceSquared;
            pushes[i].second += dy * strength * alpha / distanceSquared;
        }
    }
    return pushes;
}

std::shared_ptr<GraphRecords> scatteredNodes(int count, double spread, unsigned seed) {
    auto records = makeNodes(count);
    // The fixed seed places the nodes identically on every run, so the error bound is always
    // checked against the same layout.
    std::mt19937 generator(seed);
    std::normal_distribution<double> coordinate(0, spread);
    for (int i = 0; i < count; ++i) {
        records->x[i] = coordinate(generator);
        records->y[i] = coordinate(generator);
        // Velocities start at zero, so whatever apply leaves in vx and vy is its push alone and
        // can be compared with exactPushes.
        records->vx[i] = records->vy[i] = 0;
    }
    return records;
}

} // namespace

TEST(ManyBodyForceTest, BarnesHutStaysCloseToTheExactPairwiseSum) {
    struct Case {
        int count;
        double spread;
    };
    // Clustered, spread out, and packed so tightly that many pairs are under 1 apart.
    for (const Case c : {Case{300, 200}, Case{1000, 50}, Case{150, 2}}) {
        SCOPED_TRACE(testing::Message() << c.count << " nodes, spread " << c.spread);
        auto records = scatteredNodes(c.count, c.spread, 7);
        const auto exact = exactPushes(*records);
        ManyBodyForce force;
        LayoutRandom random;
        force.apply(*records, strength, alpha, random);
        double errorSquared = 0, totalSquared = 0;
        for (int i = 0; i < c.count; ++i) {
            const double ex = records->vx[i] - exact[i].first;
            const double ey = records->vy[i] - exact[i].second;
            errorSquared += ex * ex + ey * ey;
            totalSquared += exact[i].first * exact[i].first + exact[i].second * exact[i].second;
        }
        // The error is measured over all nodes together as the root of the summed squared
        // differences over the root of the summed squared exact pushes.
        EXPECT_LT(std::sqrt(errorSquared / totalSquared), 0.03);
    }
}

TEST(ManyBodyForceTest, TwoNodesPushEachOtherExactly) {
    auto records = makeNodes(2);
    records->x = {0, 3};
    records->y = {0, 4};
    records->vx = {0, 0};
    records->vy = {0, 0};
    ManyBodyForce force;
    LayoutRandom random;
    force.apply(*records, strength, alpha, random);
    // The nodes are 5 apart, so d² = 25, and node 0 gets 3 × −200 × 0.5 / 25 = −12 in x, away from
    // node 1.
    EXPECT_DOUBLE_EQ(records->vx[0], 3 * strength * alpha / 25);
    EXPECT_DOUBLE_EQ(records->vy[0], 4 * strength * alpha / 25);
    EXPECT_DOUBLE_EQ(records->vx[1], -3 * strength * alpha / 25);
    EXPECT_DOUBLE_EQ(records->vy[1], -4 * strength * alpha / 25);
}

TEST(ManyBodyForceTest, CloseNodesAreSoftenedBelowADistanceOfOne) {
    auto records = makeNodes(2);
    records->x = {0, 0.3};
    records->y = {0, 0.4};
    records->vx = {0, 0};
    records->vy = {0, 0};
    ManyBodyForce force;
    LayoutRandom random;
    force.apply(*records, strength, alpha, random);
    // d² = 0.25 becomes √0.25 = 0.5
    EXPECT_DOUBLE_EQ(records->vx[0], 0.3 * strength * alpha / 0.5);
    EXPECT_DOUBLE_EQ(records->vy[0], 0.4 * strength * alpha / 0.5);
}

TEST(ManyBodyForceTest, NodesOnOnePointPushEachOtherByAJiggleAndNeverThemselves) {
    auto records = makeNodes(3);
    records->x = {1, 1, 1};
    records->y = {2, 2, 2};
    records->vx = {0, 0, 0};
    records->vy = {0, 0, 0};
    ManyBodyForce force;
    LayoutRandom random;
    force.apply(*records, strength, alpha, random);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(records->vx[i]) && std::isfinite(records->vy[i])) << i;
        // With dx = dy = 0 between these nodes, a nonzero vx can only come from the random jiggle.
        EXPECT_NE(records->vx[i], 0) << i;
    }

    auto alone = makeNodes(1);
    alone->x = {1};
    alone->y = {2};
    alone->vx = {0};
    alone->vy = {0};
    force.apply(*alone, strength, alpha, random);
    // A lone node has nothing to push against, so its velocity stays zero.
    EXPECT_EQ(alone->vx[0], 0);
    EXPECT_EQ(alone->vy[0], 0);
}

TEST(ManyBodyForceTest, ReusesItsTreeForGraphsOfChangingSize) {
    ManyBodyForce force;
    LayoutRandom random;
    // The sizes grow, shrink, reach zero and grow again, so a tree kept between calls must handle
    // both more and fewer nodes than the last call.
    for (int count : {500, 20, 2000, 0, 3}) {
        auto records = scatteredNodes(count, 100, unsigned(count));
        const auto exact = exactPushes(*records);
        force.apply(*records, strength, alpha, random);
        for (int i = 0; i < count; ++i) {
            const double magnitude = std::hypot(exact[i].first, exact[i].second);
            // Each x push must lie within a quarter of its exact magnitude; the 1e-9 lets nodes
            // whose exact push is near zero pass.
            EXPECT_NEAR(records->vx[i], exact[i].first, 0.25 * magnitude + 1e-9);
        }
    }
}
