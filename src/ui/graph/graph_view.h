#pragma once

#include "ui/graph/frame_renderer.h"
#include "ui/graph/graph_view_style.h"
#include "ui/graph/layout/layout_worker.h"
#include "ui/graph/node_hit_grid.h"
#include "ui/graph/view_transform.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;

namespace zorel::ui::graph {

// The notes as nodes and their links as lines, laid out by a force layout that animates
// while it runs. The full pane lets the user drag nodes, pan, zoom, read a node's name on
// hover and open a note by clicking it; the small variant (Size::Mini) only shows the graph.
// The layout runs on a `LayoutWorker` and frames are drawn by a `FrameRenderer`, each on a
// thread of its own, so a large graph never holds up the interface: the view only asks for
// a frame of the positions published last and shows the picture once it is ready. The
// pointer acts on the nodes where that picture shows them. Frames are drawn only while the
// layout runs or after a change; a still graph costs nothing.
class GraphView : public QWidget {
    Q_OBJECT
public:
    static constexpr int frameIntervalMs = 16;
    // A press that moves no further than this still counts as a click.
    static constexpr double clickSlopPixels = 5;
    static constexpr double draggingAlphaTarget = 0.3;
    static constexpr int wheelGestureMs = 150;

    enum class Size { Full, Mini };
    // Held, the view keeps showing its last picture and draws no new one while the layout
    // moves on; live again, it shows where the layout has got to. The workspace holds the
    // views while an overlay blurs what lies behind it, where each new picture would mean
    // blurring the whole window again.
    enum class Presentation { Live, Held };

    // Views of the same graph share one worker, which the view keeps alive while it lives.
    // Frames are drawn on the thread the worker's layouts run on: a worker on the caller's
    // thread steps through time for tests, and so do the frames.
    GraphView(Size size, std::shared_ptr<LayoutWorker> worker, QWidget* parent = nullptr);
    GraphView(Size size, std::shared_ptr<LayoutWorker> worker, FrameRenderer::Threading drawing,
              QWidget* parent = nullptr);
    ~GraphView() override;

    bool isMini() const { return m_style.isMini; }

    void setPresentation(Presentation presentation);
    Presentation presentation() const { return m_presentation; }

    // Adopts a new graph (records shared with the other view of the same graph): the layout
    // restarts, and the scale follows the number of nodes unless the user has zoomed.
    void takeData(std::shared_ptr<GraphRecords> records);

    // One display frame: takes the positions the layout published last (running a frame of
    // a caller-thread worker first) and asks for a picture of them when they changed.
    void advanceFrame();

    double scale() const { return m_transform.k; }
    const ViewTransform& transform() const { return m_transform; }
    // The graph taken last. Its ids, labels and links are the view's to read; its positions
    // belong to the worker.
    const std::shared_ptr<GraphRecords>& records() const { return m_records; }
    // What the view shows: the positions of the frame on screen, with a dragged node where
    // the pointer held it. Null before the first frame.
    const LayoutSnapshot* shown() const { return m_frame.content.graph.get(); }
    // The alpha target this view last gave its layout.
    double alphaTarget() const { return m_alphaTarget; }
    bool isAnimating() const { return m_frames.isActive(); }
    // Where the node shows on the view.
    QPointF screenPosition(int node) const;
    // The node under the pointer as the user sees it, or -1.
    int hoveredNode() const { return m_hovered; }
    const QLabel* hoverLabel() const { return m_hoverLabel; }

signals:
    // A node of the full pane was clicked.
    void nodeClicked(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Gesture { None, NodePress, Pan, Press };

    void startFrames();
    void followLayout();
    void takeSnapshot(std::shared_ptr<const LayoutSnapshot> snapshot);
    void refreshWanted();
    void redrawFrame();
    void showFinishedFrame();
    int nodeAt(QPointF screenPoint);
    void updateHover();
    void setHovered(int node);
    void placeHoverLabel();
    void endNodePress();

    GraphViewStyle m_style;
    Presentation m_presentation = Presentation::Live;
    std::shared_ptr<LayoutWorker> m_worker;
    LayoutWorker::LayoutId m_layout;
    std::shared_ptr<GraphRecords> m_records;
    std::uint64_t m_commandsSent = 0;
    double m_alphaTarget = 0;
    std::shared_ptr<const LayoutSnapshot> m_published; // as the worker published them
    std::shared_ptr<const LayoutSnapshot> m_wanted;    // the same with the dragged node held
    FrameContent m_requested;                          // what the frame asked for last shows
    GraphFrame m_frame;                                // on screen until a newer one is finished
    NodeHitGrid m_grid;
    bool m_gridStale = true;
    double m_gridReach = 0;
    ViewTransform m_transform;
    double m_lastAutomaticScale = 1;
    QTimer m_frames;
    QTimer m_wheelGesture;

    Gesture m_gesture = Gesture::None;
    int m_pressedNode = -1;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    QPointF m_nodeAtPress;
    QPointF m_heldAt; // where the pressed node is held, in graph units
    bool m_dragCounts = false;
    bool m_panned = false;

    bool m_pointerInside = false;
    QPointF m_pointer;
    int m_hovered = -1;
    QLabel* m_hoverLabel = nullptr;

    // Last, so that its thread stops before anything it reports to goes.
    std::unique_ptr<FrameRenderer> m_renderer;
};

} // namespace zorel::ui::graph
