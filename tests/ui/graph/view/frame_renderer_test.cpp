#include "support/wait.h"
#include "ui/graph/frame_placement.h"
#include "ui/graph/frame_renderer.h"
#include "ui/graph/layout/layout_snapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>

using namespace zorel::ui::graph;
using zorel::testing::waitUntil;

namespace {

// A ring of named notes, each linked to the next, spread over a 300 × 200 surface.
std::shared_ptr<const LayoutSnapshot> ring(int nodes, double turn = 0) {
    GraphInput input;
    for (int i = 0; i < nodes; ++i)
        input.nodes.append({QStringLiteral("n%1.md").arg(i), QStringLiteral("Note %1").arg(i)});
    for (int i = 0; i < nodes; ++i)
        input.links.append({input.nodes[i].id, input.nodes[(i + 1) % nodes].id});
    auto snapshot = std::make_shared<LayoutSnapshot>();
    snapshot->records = std::make_shared<GraphRecords>(input);
    for (int i = 0; i < nodes; ++i) {
        const double angle = turn + 2 * std::numbers::pi * i / nodes;
        snapshot->x.push_back(110 * std::cos(angle));
        snapshot->y.push_back(70 * std::sin(angle));
    }
    return snapshot;
}

class FrameRendererTest : public ::testing::Test {
protected:
    GraphFrame waitForFrame(FrameRenderer& renderer) {
        std::optional<GraphFrame> frame;
        EXPECT_TRUE(waitUntil([&] { return (frame = renderer.takeFinished()).has_value(); }));
        return frame ? std::move(*frame) : GraphFrame{};
    }

    std::atomic<int> ready{0};
};

} // namespace

// A frame drawn on the renderer's thread is the very picture the painter draws directly,
// names and all, for both variants and at any pixel density.
TEST_F(FrameRendererTest, DrawsOnItsThreadWhatThePainterDrawsDirectly) {
    for (const GraphViewStyle& style : {GraphViewStyle::fullPane(), GraphViewStyle::mini()}) {
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << style.isMini << " " << ratio);
            const FrameContent content{ring(12), {1.2, QPointF(8, -5)}, QSize(300, 200), ratio};
            FrameRenderer renderer(style, FrameRenderer::Threading::OwnThread, [this] { ++ready; });
            renderer.request(content);
            const GraphFrame frame = waitForFrame(renderer);
            // The renderer tells that a frame is ready right after it can be taken.
            EXPECT_TRUE(waitUntil([&] { return ready.load() >= 1; }));
            EXPECT_EQ(frame.content.graph, content.graph);
            EXPECT_EQ(frame.content.transform, content.transform);

            QImage direct(frame.image.size(), frame.image.format());
            direct.setDevicePixelRatio(ratio);
            GraphPainter(style).paint(direct, content.graph.get(), content.transform);
            EXPECT_EQ(frame.image.size(), QSize(300, 200) * ratio);
            EXPECT_EQ(frame.image, direct);
        }
    }
}

// Asks that come faster than frames are drawn replace each other: the last one is always
// drawn, and an image handed back while the view still holds a copy is never drawn over.
TEST_F(FrameRendererTest, DrawsTheNewestAskAndNeverOverAnImageStillShown) {
    const GraphViewStyle style = GraphViewStyle::fullPane();
    FrameRenderer renderer(style, FrameRenderer::Threading::OwnThread, [] {});
    renderer.request({ring(40), {}, QSize(300, 200), 1});
    GraphFrame shown = waitForFrame(renderer);
    const QImage onScreen = shown.image; // as the widget's painter may still hold it
    const QImage before = onScreen.copy();
    renderer.recycle(std::move(shown.image));

    std::shared_ptr<const LayoutSnapshot> last;
    for (int i = 1; i <= 20; ++i) {
        last = ring(40, i * 0.05);
        renderer.request({last, {}, QSize(300, 200), 1});
    }
    GraphFrame frame;
    ASSERT_TRUE(waitUntil([&] {
        if (auto finished = renderer.takeFinished())
            frame = std::move(*finished);
        return frame.content.graph == last;
    }));
    EXPECT_EQ(onScreen, before);
    QImage direct(frame.image.size(), frame.image.format());
    GraphPainter(style).paint(direct, last.get(), {});
    EXPECT_EQ(frame.image, direct);
}

TEST_F(FrameRendererTest, AnEmptySurfaceGivesAFrameWithoutAnImage) {
    FrameRenderer renderer(GraphViewStyle::mini(), FrameRenderer::Threading::CallerThread, [] {});
    const auto graph = ring(3);
    renderer.request({graph, {}, QSize(0, 120), 1});
    const auto frame = renderer.takeFinished();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->content.graph, graph);
    EXPECT_TRUE(frame->image.isNull());
    EXPECT_FALSE(renderer.takeFinished().has_value());
}

// A picture laid by the placement shows every graph point where the current transform puts
// it, after a pan, a zoom, a resize or all three.
TEST(FramePlacement, ShowsEachGraphPointWhereTheCurrentTransformPutsIt) {
    const ViewTransform drawn{0.8, QPointF(12, -7)};
    const QSizeF drawnOn(400, 300);
    const struct {
        ViewTransform now;
        QSizeF surface;
    } cases[] = {
        {drawn, drawnOn},
        {{0.8, QPointF(40, 3)}, drawnOn},
        {{2.5, QPointF(12, -7)}, drawnOn},
        {drawn, QSizeF(640, 200)},
        {{0.1, QPointF(-90, 60)}, QSizeF(250, 500)},
    };
    for (const auto& c : cases) {
        const QTransform placement = framePlacement(drawn, drawnOn, c.now, c.surface);
        for (const QPointF graphPoint : {QPointF(0, 0), QPointF(-130, 45), QPointF(300, -20)}) {
            const QPointF laid = placement.map(drawn.toScreen(graphPoint, drawnOn));
            const QPointF wanted = c.now.toScreen(graphPoint, c.surface);
            EXPECT_NEAR(laid.x(), wanted.x(), 1e-9) << c.now.k;
            EXPECT_NEAR(laid.y(), wanted.y(), 1e-9) << c.now.k;
        }
    }
    EXPECT_TRUE(framePlacement(drawn, drawnOn, drawn, drawnOn).isIdentity());
}
