/*
 * Tests GraphView by sending it synthetic mouse and wheel events and stepping its layout by hand.
 * Each fixture view runs its LayoutWorker on the test's own thread, with a clock read from the
 * fixture's `now`, so a test passes time by adding to `now` and calling advanceFrame(). The
 * helpers build GraphRecords from a node count and index pairs, and deliver QMouseEvents and
 * QWheelEvents straight through sendEvent, so no event loop runs unless a test pumps one. The
 * checks cover the automatic scale, click versus drag, panning, wheel zoom, hovering, the layout's
 * cool-down, the Mini size, a renderer on its own thread and the held presentation.
 */
#include "ui/graph/graph_view.h"
#include "ui/graph/hover_label_placement.h"
#include "ui/graph/layout/graph_records.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QThread>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace zorel::ui::graph;

namespace {

// Node i gets the id "n<i>.md" and the title "Note <i>". Each pair in `links` holds node indices
// and becomes a link between those nodes' ids, so every index must be below `nodes`.
std::shared_ptr<GraphRecords> graphOf(int nodes, QList<QPair<int, int>> links = {}) {
    GraphInput input;
    for (int i = 0; i < nodes; ++i)
        input.nodes.append({QStringLiteral("n%1.md").arg(i), QStringLiteral("Note %1").arg(i)});
    for (const auto& [source, target] : links)
        input.links.append({input.nodes[source].id, input.nodes[target].id});
    return std::make_shared<GraphRecords>(input);
}

void sendMouse(QWidget& view, QEvent::Type type, QPointF at,
               Qt::MouseButtons buttons = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Only a press or a release names a changing button. A move reports NoButton and carries what
    // is held in `buttons`, so callers pass NoButton for a hover move with nothing pressed and for
    // a release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(&view, &event);
}

// Presses the primary button at `from`, moves to `to` and releases there.
void pressMoveRelease(QWidget& view, QPointF from, QPointF to) {
    sendMouse(view, QEvent::MouseButtonPress, from);
    sendMouse(view, QEvent::MouseMove, to);
    // NoButton as the held state tells the view that nothing is pressed any more.
    sendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void sendWheel(QWidget& view, QPointF at, int angle) {
    // `angle` is the vertical angleDelta in eighths of a degree, so 120 is one notch. The pixel
    // delta is left empty, which leaves the angle as the only measure of the turn.
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
}

class GraphViewTest : public ::testing::Test {
protected:
    std::unique_ptr<GraphView> makeView(GraphView::Size size,
                                        std::shared_ptr<GraphRecords> records) {
        // Every view a test makes shares the fixture's worker and its clock.
        auto view = std::make_unique<GraphView>(size, worker);
        // 400 × 300 puts the view's centre at (200, 150), a point the tests below rely on.
        view->resize(400, 300);
        view->takeData(std::move(records));
        return view;
    }

    // Fake clock in milliseconds for the worker. Tests add to it to let time pass between frames.
    std::int64_t now = 1000;
    // Frames run only when a test steps them, on the test's own thread.
    std::shared_ptr<LayoutWorker> worker = std::make_shared<LayoutWorker>(
        LayoutWorker::Threading::CallerThread, [this] { return now; });
};

TEST_F(GraphViewTest, ScaleFollowsTheNumberOfNodes) {
    const struct {
        int nodes;
        double scale;
    } cases[] = {{1, 4}, {8, 2}, {125, 0.8}, {126, 4 / std::cbrt(126.0)}, {1000, 0.4}};
    for (const auto& c : cases) {
        const auto view = makeView(GraphView::Size::Full, graphOf(c.nodes));
        EXPECT_NEAR(view->scale(), c.scale, 1e-12) << c.nodes << " nodes";
    }
    // Just past 125 nodes the scale keeps falling below 0.8 rather than stopping there.
    EXPECT_LT(4 / std::cbrt(126.0), 0.8);
}

TEST_F(GraphViewTest, EmptyGraphKeepsTheScaleAndDoesNotAnimate) {
    const auto view = makeView(GraphView::Size::Full, graphOf(0));
    EXPECT_EQ(view->scale(), 1);
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(GraphViewTest, NewDataKeepsTheUsersZoomButNotTheirPan) {
    const auto view = makeView(GraphView::Size::Full, graphOf(8));
    const QPointF centre(200, 150);
    // A pan moves the picture; a new graph still takes the automatic scale about the
    // centre, keeping the graph point there.
    pressMoveRelease(*view, QPointF(5, 5), QPointF(25, 15));
    // The drag starts on the background at (5, 5), so it pans, and the offset moves by the whole
    // (20, 10).
    ASSERT_EQ(view->transform().offset, QPointF(20, 10));
    const QPointF graphAtCentre = view->transform().toGraph(centre, view->size());
    // One node takes the automatic scale of 4, and the graph point under the centre has to stay
    // where it was.
    view->takeData(graphOf(1));
    EXPECT_DOUBLE_EQ(view->scale(), 4);
    EXPECT_NEAR(view->transform().toGraph(centre, view->size()).x(), graphAtCentre.x(), 1e-9);
    EXPECT_NEAR(view->transform().toGraph(centre, view->size()).y(), graphAtCentre.y(), 1e-9);

    // A notch toward the user zooms out. After that, even 1000 nodes, whose automatic scale would
    // be 0.4, leave the scale as the user set it.
    sendWheel(*view, QPointF(5, 5), -120);
    const double zoomed = view->scale();
    ASSERT_LT(zoomed, 4);
    view->takeData(graphOf(1000));
    EXPECT_EQ(view->scale(), zoomed);
}

TEST_F(GraphViewTest, APressThatMovesFivePixelsOrLessIsAClick) {
    for (const double moved : {4.0, 6.0}) {
        const auto view = makeView(GraphView::Size::Full, graphOf(3, {{0, 1}}));
        QSignalSpy clicked(view.get(), &GraphView::nodeClicked);
        const auto& records = *view->records();
        const QPointF start(records.x[1], records.y[1]);
        const QPointF from = view->screenPosition(1);
        // Stepping past the cool-down stops the layout, so afterwards only the drag can move node
        // 1.
        now += ForceLayout::coolDownMs + 1;
        view->advanceFrame(); // the layout stands still, so only the drag moves the node
        ASSERT_FALSE(view->isAnimating());

        // A 4 px move lies within clickSlopPixels and a 6 px move beyond it.
        pressMoveRelease(*view, from, from + QPointF(moved, 0));

        // Either way the node followed the pointer and is free again.
        EXPECT_NEAR(records.x[1], start.x() + moved / view->scale(), 1e-9) << moved;
        EXPECT_FALSE(records.isFixed(1));
        EXPECT_EQ(view->shown()->alphaTarget, 0);
        if (moved <= GraphView::clickSlopPixels) {
            ASSERT_EQ(clicked.size(), 1);
            EXPECT_EQ(clicked.first().first().toString(), QStringLiteral("n1.md"));
            EXPECT_FALSE(view->isAnimating());
        } else {
            EXPECT_TRUE(clicked.isEmpty());
            // The counted drag restarted the layout, which settles for another 15 s.
            EXPECT_TRUE(view->isAnimating());
            EXPECT_TRUE(view->shown()->running);
        }
    }
}

TEST_F(GraphViewTest, ACountedDragWarmsTheLayoutAndPinsTheNodeUntilRelease) {
    const auto view = makeView(GraphView::Size::Full, graphOf(3, {{0, 1}}));
    const QPointF from = view->screenPosition(2);
    // Pressing on a node pins it at once, even before any move.
    sendMouse(*view, QEvent::MouseButtonPress, from);
    EXPECT_TRUE(view->records()->isFixed(2));
    EXPECT_EQ(view->cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(*view, QEvent::MouseMove, from + QPointF(0, 20));
    // A 20 px move is past the click slop, so it counts as a drag and raises alphaTarget.
    EXPECT_EQ(view->shown()->alphaTarget, GraphView::draggingAlphaTarget);
    view->advanceFrame();
    // The pinned node stays under the pointer even after the layout has taken a step.
    EXPECT_EQ(view->screenPosition(2), from + QPointF(0, 20)); // held under the pointer
    sendMouse(*view, QEvent::MouseButtonRelease, from + QPointF(0, 20), Qt::NoButton);
    EXPECT_FALSE(view->records()->isFixed(2));
    // Releasing unpins the node and lets the layout cool again.
    EXPECT_EQ(view->shown()->alphaTarget, 0);
}

// While a counted drag or a pan is under way no node is under the pointer; once the button
// is up, hovering names nodes again.
TEST_F(GraphViewTest, HoverComesBackAfterADragOrAPan) {
    const auto view = makeView(GraphView::Size::Full, graphOf(2));
    const QPointF node = view->screenPosition(1);
    sendMouse(*view, QEvent::MouseButtonPress, node);
    sendMouse(*view, QEvent::MouseMove, node + QPointF(0, 20));
    // Node 1 sits right under the dragging pointer, yet no node counts as hovered.
    EXPECT_EQ(view->hoveredNode(), -1);
    sendMouse(*view, QEvent::MouseButtonRelease, node + QPointF(0, 20), Qt::NoButton);
    EXPECT_EQ(view->hoveredNode(), 1);

    pressMoveRelease(*view, QPointF(2, 2), QPointF(12, 2));
    const QPointF panned = view->screenPosition(1);
    // The 20 comes from the earlier drag of the node and the 10 from the background pan.
    ASSERT_EQ(panned, node + QPointF(10, 20));
    sendMouse(*view, QEvent::MouseMove, panned, Qt::NoButton);
    EXPECT_EQ(view->hoveredNode(), 1);
}

TEST_F(GraphViewTest, AClickOnTheBackgroundDoesNothing) {
    const auto view = makeView(GraphView::Size::Full, graphOf(2));
    QSignalSpy clicked(view.get(), &GraphView::nodeClicked);
    // Press and release at the same point count as a click, but no node lies under (2, 2).
    pressMoveRelease(*view, QPointF(2, 2), QPointF(2, 2));
    EXPECT_TRUE(clicked.isEmpty());
}

TEST_F(GraphViewTest, TheWheelZoomsAboutThePointerWithinItsLimits) {
    const auto view = makeView(GraphView::Size::Full, graphOf(1));
    const QPointF pointer(300, 80);
    const QPointF graphPoint = view->transform().toGraph(pointer, view->size());
    sendWheel(*view, pointer, 120); // one notch away from the user zooms in
    // From the single node's scale of 4, one notch multiplies it by 2^(0.05 × scroll lines). With
    // 3 lines that is 4 × 2^0.15.
    EXPECT_NEAR(view->scale(), 4 * std::exp2(0.05 * QApplication::wheelScrollLines()), 1e-9);
    // Zooming keeps the graph point under the pointer at the same screen position.
    const QPointF stays = view->transform().toScreen(graphPoint, view->size());
    EXPECT_NEAR(stays.x(), pointer.x(), 1e-9);
    EXPECT_NEAR(stays.y(), pointer.y(), 1e-9);

    // A huge turn clamps at maxScale, and any further turn in the same direction leaves the scale
    // there.
    sendWheel(*view, pointer, 120 * 1000);
    EXPECT_EQ(view->scale(), ViewTransform::maxScale);
    sendWheel(*view, pointer, 120);
    EXPECT_EQ(view->scale(), ViewTransform::maxScale);
    sendWheel(*view, pointer, -120 * 1000);
    EXPECT_EQ(view->scale(), ViewTransform::minScale);
    sendWheel(*view, pointer, -120);
    EXPECT_EQ(view->scale(), ViewTransform::minScale);
}

TEST_F(GraphViewTest, ThePointerAreaIsFourGraphUnitsPlusOnePixel) {
    // At scale 4 a node's pointer area reaches 4 × 4 + 1 = 17 pixels, short of the drawn
    // disc's 20.
    const auto view = makeView(GraphView::Size::Full, graphOf(1));
    const QPointF centre = view->screenPosition(0);
    for (const double distance : {16.9, 17.1}) {
        QSignalSpy clicked(view.get(), &GraphView::nodeClicked);
        const QPointF at = centre + QPointF(0, distance);
        pressMoveRelease(*view, at, at);
        // Only 16.9 px lies inside the 17 px reach, so a click there hits and one at 17.1 px
        // misses.
        EXPECT_EQ(clicked.size(), distance < 17 ? 1 : 0) << distance;
    }
}

TEST_F(GraphViewTest, TheTopmostNodeWinsWhereAreasOverlap) {
    const auto view = makeView(GraphView::Size::Full, graphOf(3));
    auto& records = *view->records();
    for (int i = 0; i < 3; ++i) {
        records.x[i] = i; // one graph unit apart, well inside each other's areas
        records.y[i] = 0;
    }
    // The edited records go back through takeData before the click.
    view->takeData(view->records());
    QSignalSpy clicked(view.get(), &GraphView::nodeClicked);
    const QPointF at = view->screenPosition(0);
    pressMoveRelease(*view, at, at);
    ASSERT_EQ(clicked.size(), 1);
    // At node 0's position all three areas overlap, and n2, the last node, wins.
    EXPECT_EQ(clicked.first().first().toString(), QStringLiteral("n2.md"));
}

TEST_F(GraphViewTest, HoveringANodeNamesItAndShowsAPointingHand) {
    const auto view = makeView(GraphView::Size::Full, graphOf(2));
    const QPointF at = view->screenPosition(1);
    sendMouse(*view, QEvent::MouseMove, at, Qt::NoButton);
    EXPECT_EQ(view->hoveredNode(), 1);
    // The hover label shows the node's title, not its id.
    EXPECT_EQ(view->hoverLabel()->text(), QStringLiteral("Note 1"));
    EXPECT_FALSE(view->hoverLabel()->isHidden());
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);

    sendMouse(*view, QEvent::MouseMove, QPointF(1, 1), Qt::NoButton);
    EXPECT_EQ(view->hoveredNode(), -1);
    // Leaving every node hides the label and restores the arrow cursor.
    EXPECT_TRUE(view->hoverLabel()->isHidden());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

// In these cases the label's x is the pointer's x minus the label width times the pointer's share
// of the area width: at 200 of 400 that is 200 − 100 × 0.5 = 150. Below the pointer the top sits
// 21 px lower (10 gives 31); flipped, 26 px higher (250 gives 224).
TEST(HoverLabelPlacement, StaysInsideAndFlipsAboveNearTheBottom) {
    const QSize label(100, 20);
    const struct {
        QPointF pointer;
        QSize area;
        QPoint topLeft;
    } cases[] = {
        {{0, 10}, {400, 300}, {0, 31}},       // left edge: no shift
        {{400, 10}, {400, 300}, {300, 31}},   // right edge: the whole width to the left
        {{200, 10}, {400, 300}, {150, 31}},   // middle: half of it
        {{200, 250}, {400, 300}, {150, 224}}, // within 100 px of the bottom: above
        {{200, 201}, {400, 300}, {150, 175}},
        {{200, 200}, {400, 300}, {150, 221}}, // exactly 100 px above: still below
        {{200, 100}, {400, 130}, {150, 121}}, // a low area never flips
    };
    for (const auto& c : cases)
        EXPECT_EQ(hoverLabelGeometry(label, c.pointer, c.area).topLeft(), c.topLeft)
            << c.pointer.x() << "," << c.pointer.y();
    // A 400 px area allows a 200 px label; a 200 px area still allows 150.
    EXPECT_EQ(hoverLabelMaxWidth({400, 300}), 200);
    EXPECT_EQ(hoverLabelMaxWidth({200, 300}), 150);
}

TEST_F(GraphViewTest, FramesStopFifteenSecondsAfterARestart) {
    const auto view = makeView(GraphView::Size::Full, graphOf(5, {{0, 1}, {1, 2}}));
    // New data restarts the layout, so frames run from the start.
    EXPECT_TRUE(view->isAnimating());
    view->advanceFrame();
    now += ForceLayout::coolDownMs;
    view->advanceFrame();
    // At exactly coolDownMs after the restart frames still run; one millisecond more stops them.
    EXPECT_TRUE(view->isAnimating());
    now += 1;
    view->advanceFrame();
    EXPECT_FALSE(view->isAnimating());
    const auto& records = *view->records();
    const double x = records.x[3];
    view->advanceFrame();
    // Once stopped, a further advanceFrame moves no node.
    EXPECT_EQ(records.x[3], x);
}

TEST_F(GraphViewTest, TheSmallVariantIgnoresThePointer) {
    const auto view = makeView(GraphView::Size::Mini, graphOf(4, {{0, 1}}));
    QSignalSpy clicked(view.get(), &GraphView::nodeClicked);
    const ViewTransform before = view->transform();
    const auto& records = *view->records();
    const QPointF start(records.x[1], records.y[1]);
    const QPointF at = view->screenPosition(1);

    sendMouse(*view, QEvent::MouseMove, at, Qt::NoButton);
    pressMoveRelease(*view, at, at);
    pressMoveRelease(*view, at, at + QPointF(30, 30));
    pressMoveRelease(*view, QPointF(1, 1), QPointF(50, 50));
    sendWheel(*view, at, 1200);

    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_EQ(view->transform().k, before.k);
    EXPECT_EQ(view->transform().offset, before.offset);
    EXPECT_EQ(QPointF(records.x[1], records.y[1]), start);
    EXPECT_FALSE(records.isFixed(1));
    EXPECT_EQ(view->hoveredNode(), -1);
    // The Mini view has no hover label at all, and no event above changed its transform,
    // positions, pins or cursor.
    EXPECT_EQ(view->hoverLabel(), nullptr);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

// Frames are drawn on a thread of their own and show up a little after the layout moved
// on. Until then the pointer finds each node where the picture on screen shows it, not
// where the layout has it already.
TEST_F(GraphViewTest, ThePointerActsOnTheNodesWhereTheFrameOnScreenShowsThem) {
    // The renderer runs on its own thread, so a frame reaches shown() only through a queued call.
    GraphView view(GraphView::Size::Full, worker, FrameRenderer::Threading::OwnThread);
    view.resize(400, 300);
    const auto records = graphOf(2, {{0, 1}});
    view.takeData(records);
    // True once the frame on screen holds the layout's current positions.
    const auto drawnNow = [&] {
        return view.shown() && view.shown()->x == records->x && view.shown()->y == records->y;
    };
    // The layout moves the nodes on; the frame of that is drawn while the events that
    // follow arrive.
    const auto moveOn = [&] {
        for (int tick = 0; tick < 10; ++tick) {
            now += 20;
            view.advanceFrame();
        }
    };
    const auto hovered = [&](QPointF at) {
        sendMouse(view, QEvent::MouseMove, at, Qt::NoButton);
        return view.hoveredNode();
    };
    // Takes the finished frame as the event loop would, without the frame timer moving the
    // layout on in the meantime.
    const auto frameArrives = [&] {
        const QDeadlineTimer deadline(5000);
        // Polls for up to 5 s, delivering the renderer's queued calls by hand because no event
        // loop runs here.
        while (!drawnNow() && !deadline.hasExpired()) {
            QThread::msleep(1);
            QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
        }
        return drawnNow();
    };
    ASSERT_TRUE(frameArrives());

    QPointF shownAt = view.screenPosition(1);
    moveOn();
    const QPointF movedTo = view.transform().toScreen({records->x[1], records->y[1]}, view.size());
    // The node must move well past its pointer area, or hovering could not tell the two positions
    // apart.
    ASSERT_GT(QLineF(shownAt, movedTo).length(), 30); // well beyond the pointer area
    EXPECT_FALSE(drawnNow());
    EXPECT_EQ(view.screenPosition(1), shownAt);
    // Until the new frame arrives, the pointer finds node 1 where it was drawn, not where the
    // layout has moved it.
    EXPECT_NE(hovered(movedTo), 1);
    EXPECT_EQ(hovered(shownAt), 1);
    ASSERT_TRUE(frameArrives());
    EXPECT_EQ(view.screenPosition(1), movedTo);
    EXPECT_EQ(hovered(movedTo), 1);
    EXPECT_NE(hovered(shownAt), 1);

    shownAt = view.screenPosition(1);
    moveOn();
    EXPECT_FALSE(drawnNow());
    QSignalSpy clicked(&view, &GraphView::nodeClicked);
    // The click lands at the drawn position while the layout has already moved on, and it still
    // hits n1.
    pressMoveRelease(view, shownAt, shownAt);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first().first().toString(), QStringLiteral("n1.md"));
}

TEST_F(GraphViewTest, AHeldViewShowsItsLastPictureUntilItIsLiveAgain) {
    const auto view = makeView(GraphView::Size::Full, graphOf(3, {{0, 1}}));
    const LayoutSnapshot* before = view->shown();
    const QPointF shownAt = view->screenPosition(1);
    view->setPresentation(GraphView::Presentation::Held);
    now += 20;
    view->advanceFrame();
    view->resize(500, 300);
    // While held, neither a frame step nor a resize replaces the shown snapshot.
    EXPECT_EQ(view->shown(), before);
    // Widening by 100 px moves the centre by 50, and the held picture moves with it.
    EXPECT_EQ(view->screenPosition(1), shownAt + QPointF(50, 0)); // the picture stays centred

    view->setPresentation(GraphView::Presentation::Live);
    const auto& records = *view->records();
    // Going live takes a fresh snapshot at once, matching the current records.
    EXPECT_NE(view->shown(), before);
    EXPECT_EQ(view->shown()->x, records.x);
    EXPECT_EQ(view->shown()->y, records.y);
}

TEST(GraphViewScale, SmallVariantUsesTheSameAutomaticScale) {
    // A worker with no clock given, and a view never resized, still reach 4 / cbrt(8) = 2.
    GraphView view(GraphView::Size::Mini,
                   std::make_shared<LayoutWorker>(LayoutWorker::Threading::CallerThread));
    view.takeData(graphOf(8));
    EXPECT_DOUBLE_EQ(view.scale(), 2);
}

} // namespace
