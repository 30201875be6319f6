#include "ui/graph/graph_painter.h"
#include "ui/graph/layout/layout_snapshot.h"

#include <gtest/gtest.h>

using namespace zorel::ui::graph;

namespace {

// Two linked notes left and right of the centre, and a third that no link reaches.
LayoutSnapshot threeNotes() {
    GraphInput input;
    input.nodes = {{"a.md", "A"}, {"b.md", "B"}, {"c.md", "C"}};
    input.links = {{"a.md", "b.md"}};
    LayoutSnapshot positions;
    positions.records = std::make_shared<GraphRecords>(input);
    positions.x = {-40, 40, 0};
    positions.y = {0, 0, 30};
    return positions;
}

QColor at(const QImage& frame, QPointF logical) {
    const QPointF pixel = logical * frame.devicePixelRatio();
    return frame.pixelColor(int(pixel.x()), int(pixel.y()));
}

} // namespace

// At any pixel density: the background fills the frame, the link runs between its two
// nodes, and each node shows its fill at its centre.
TEST(GraphPainterTest, DrawsBackgroundLinksAndNodesAtAnyPixelDensity) {
    const GraphViewStyle style = GraphViewStyle::fullPane();
    const LayoutSnapshot records = threeNotes();
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage frame(QSize(200, 100) * ratio, QImage::Format_RGB32);
        frame.setDevicePixelRatio(ratio);
        GraphPainter painter(style);
        painter.paint(frame, &records, ViewTransform{});

        const QPointF centre(100, 50);
        EXPECT_EQ(at(frame, {5, 5}), style.background);
        EXPECT_EQ(at(frame, centre + QPointF(0, 10)), style.background);
        const QColor onLink = at(frame, centre + QPointF(-20, 0));
        EXPECT_GT(onLink.blue(), style.background.blue() + 40);
        EXPECT_EQ(at(frame, centre + QPointF(-20, 3)), style.background);
        for (const QPointF node : {QPointF(-40, 0), QPointF(40, 0), QPointF(0, 30)})
            EXPECT_EQ(at(frame, centre + node), style.nodeFill);
    }
}

TEST(GraphPainterTest, WithoutAGraphDrawsOnlyTheBackground) {
    const GraphViewStyle style = GraphViewStyle::mini();
    QImage frame(40, 30, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::red);
    GraphPainter(style).paint(frame, nullptr, ViewTransform{});
    EXPECT_EQ(frame.pixel(20, 15), 0u);
}
