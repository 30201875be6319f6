#include "ui/graph/graph_view.h"

#include "ui/graph/frame_placement.h"
#include "ui/graph/hover_label_placement.h"
#include "ui/graph/layout/graph_records.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <optional>
#include <utility>

namespace zorel::ui::graph {

namespace {

// The wheel's vertical step as scrolling down, and the zoom rate per unit of it.
struct WheelStep {
    double delta;
    double rate;
};

WheelStep wheelStep(const QWheelEvent& event) {
    if (!event.pixelDelta().isNull())
        return {-double(event.pixelDelta().y()), 0.002};
    // One notch of a wheel is 120 eighths of a degree and scrolls that many lines.
    const double lines = -event.angleDelta().y() / 120.0 * QApplication::wheelScrollLines();
    return {lines, 0.05};
}

FrameRenderer::Threading drawingFor(const LayoutWorker& worker) {
    return worker.threading() == LayoutWorker::Threading::CallerThread
               ? FrameRenderer::Threading::CallerThread
               : FrameRenderer::Threading::OwnThread;
}

} // namespace

GraphView::GraphView(Size size, std::shared_ptr<LayoutWorker> worker, QWidget* parent)
    : GraphView(size, worker, drawingFor(*worker), parent) {}

GraphView::GraphView(Size size, std::shared_ptr<LayoutWorker> worker,
                     FrameRenderer::Threading drawing, QWidget* parent)
    : QWidget(parent),
      m_style(size == Size::Mini ? GraphViewStyle::mini() : GraphViewStyle::fullPane()),
      m_worker(std::move(worker)), m_layout(m_worker->addLayout(m_style.layout)) {
    m_renderer = std::make_unique<FrameRenderer>(m_style, drawing, [this] {
        QMetaObject::invokeMethod(this, &GraphView::showFinishedFrame, Qt::QueuedConnection);
    });
    setAttribute(Qt::WA_OpaquePaintEvent, m_style.background.alpha() == 255);
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_frames.setInterval(frameIntervalMs);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &GraphView::advanceFrame);
    m_wheelGesture.setSingleShot(true);
    m_wheelGesture.setInterval(wheelGestureMs);
    connect(&m_wheelGesture, &QTimer::timeout, this, &GraphView::updateHover);

    if (m_style.interactive) {
        setMouseTracking(true);
        m_hoverLabel = new QLabel(this);
        m_hoverLabel->setObjectName(QStringLiteral("graph-hover-label"));
        m_hoverLabel->setTextFormat(Qt::PlainText);
        m_hoverLabel->setWordWrap(true);
        m_hoverLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hoverLabel->setStyleSheet(
            QStringLiteral("QLabel { color: #eee; background: rgba(0,0,0,0.6); padding: 3px 5px;"
                           " border-radius: 3px; font-family: sans-serif; font-size: 12px; }"));
        m_hoverLabel->hide();
    }
}

GraphView::~GraphView() {
    m_worker->removeLayout(m_layout);
}

void GraphView::takeData(std::shared_ptr<GraphRecords> records) {
    // A gesture on the old graph's nodes means nothing on the new one.
    if (m_gesture == Gesture::NodePress)
        unsetCursor();
    m_gesture = Gesture::None;
    m_pressedNode = -1;
    m_dragCounts = m_panned = false;
    setHovered(-1);

    const int count = records ? records->nodeCount() : 0;
    m_records = records;
    m_commandsSent = m_worker->takeData(m_layout, std::move(records));
    if (count > 0 && m_transform.k == m_lastAutomaticScale) {
        const double automatic = automaticScale(count);
        m_transform.zoomAbout(automatic, ViewTransform::centre(size()), size());
        m_lastAutomaticScale = automatic;
    }
    takeSnapshot(m_worker->latest(m_layout));
    if (count > 0)
        startFrames();
}

void GraphView::setPresentation(Presentation presentation) {
    if (presentation == m_presentation)
        return;
    m_presentation = presentation;
    if (m_presentation == Presentation::Live)
        redrawFrame();
}

void GraphView::startFrames() {
    if (!m_frames.isActive())
        m_frames.start();
}

// Frames go on while the layout runs or has commands of this view still to carry out, so
// that what they change gets drawn.
void GraphView::followLayout() {
    if (!m_published || m_published->running || m_published->commandsApplied < m_commandsSent)
        startFrames();
}

void GraphView::advanceFrame() {
    m_worker->runFrame(m_layout);
    const auto latest = m_worker->latest(m_layout);
    if (latest != m_published)
        takeSnapshot(latest);
    // Frames go on until the layout stands still with every command carried out.
    if (latest && !latest->running && latest->commandsApplied >= m_commandsSent)
        m_frames.stop();
}

// Takes what the layout published: a snapshot that predates the view's last commands
// (the new graph taken, a node fixed) is still shown, as the next one follows shortly.
void GraphView::takeSnapshot(std::shared_ptr<const LayoutSnapshot> snapshot) {
    m_published = std::move(snapshot);
    refreshWanted();
}

// While a node is pressed it stays where the pointer holds it, even in positions published
// before the layout heard of the press.
void GraphView::refreshWanted() {
    m_wanted = m_published;
    if (m_gesture == Gesture::NodePress && m_published &&
        m_pressedNode < m_published->nodeCount() &&
        (m_published->x[m_pressedNode] != m_heldAt.x() ||
         m_published->y[m_pressedNode] != m_heldAt.y())) {
        auto held = std::make_shared<LayoutSnapshot>(*m_published);
        held->x[m_pressedNode] = m_heldAt.x();
        held->y[m_pressedNode] = m_heldAt.y();
        m_wanted = std::move(held);
    }
    redrawFrame();
}

QPointF GraphView::screenPosition(int node) const {
    const LayoutSnapshot* shown = this->shown();
    if (!shown || node < 0 || node >= shown->nodeCount())
        return {};
    return m_transform.toScreen({shown->x[node], shown->y[node]}, size());
}

// Hit-testing reads the positions on screen, under the transform the picture is shown with
// (`paintEvent` lays a frame drawn under an older one where the current one puts it).
int GraphView::nodeAt(QPointF screenPoint) {
    const LayoutSnapshot* records = shown();
    if (!records)
        return -1;
    const double reach = m_style.pointerRadius + 1 / m_transform.k;
    if (m_gridStale || reach != m_gridReach) {
        m_grid.rebuild(*records, reach);
        m_gridStale = false;
        m_gridReach = reach;
    }
    return m_grid.nodeAt(*records, m_transform.toGraph(screenPoint, size()), reach);
}

// Asks for a frame of the current state. Until it is finished the last one stands in,
// laid where the current transform puts the graph.
void GraphView::redrawFrame() {
    if (m_presentation == Presentation::Held)
        return;
    m_requested = {m_wanted, m_transform, size(), devicePixelRatioF()};
    m_renderer->request(m_requested);
    const FrameContent& onScreen = m_frame.content;
    if (onScreen.transform != m_transform || onScreen.size != size())
        update();
    // On the caller's thread the frame is finished already; from its own thread it comes
    // through the event loop.
    if (m_renderer->threading() == FrameRenderer::Threading::CallerThread)
        showFinishedFrame();
}

void GraphView::showFinishedFrame() {
    std::optional<GraphFrame> finished = m_renderer->takeFinished();
    if (!finished)
        return;
    const bool moved = finished->content.graph != m_frame.content.graph;
    m_renderer->recycle(std::exchange(m_frame.image, QImage()));
    m_frame = std::move(*finished);
    update();
    if (moved) {
        m_gridStale = true;
        if (m_gesture == Gesture::None)
            updateHover();
    }
}

void GraphView::resizeEvent(QResizeEvent*) {
    redrawFrame();
}

void GraphView::paintEvent(QPaintEvent*) {
    // A move to a screen of another pixel density shows first here.
    if (devicePixelRatioF() != m_requested.pixelRatio)
        redrawFrame();
    QPainter painter(this);
    const FrameContent& drawn = m_frame.content;
    const bool exact =
        !m_frame.image.isNull() && drawn.transform == m_transform && drawn.size == size();
    if (!exact && m_style.background.alpha() > 0)
        painter.fillRect(rect(), m_style.background);
    if (m_frame.image.isNull())
        return;
    if (!exact)
        painter.setTransform(framePlacement(drawn.transform, drawn.size, m_transform, size()));
    painter.drawImage(QPointF(), m_frame.image);
}

void GraphView::mousePressEvent(QMouseEvent* event) {
    if (!m_style.interactive || event->button() != Qt::LeftButton || m_gesture != Gesture::None) {
        event->ignore();
        return;
    }
    m_pressPoint = m_lastPoint = event->position();
    m_dragCounts = false;
    m_panned = false;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // A picture of a graph the layout has already left behind offers no node to drag.
    const bool current = shown() && shown()->records == m_records;
    const int node = control || !current ? -1 : nodeAt(event->position());
    if (node >= 0) {
        m_gesture = Gesture::NodePress;
        m_pressedNode = node;
        m_nodeAtPress = m_heldAt = QPointF(shown()->x[node], shown()->y[node]);
        m_commandsSent = m_worker->fix(m_layout, node, m_heldAt.x(), m_heldAt.y());
        takeSnapshot(m_worker->latest(m_layout));
        setCursor(Qt::ClosedHandCursor);
    } else {
        m_gesture = control ? Gesture::Press : Gesture::Pan;
    }
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_style.interactive) {
        event->ignore();
        return;
    }
    m_pointerInside = true;
    m_pointer = event->position();
    const QPointF moved = event->position() - m_pressPoint;
    switch (m_gesture) {
    case Gesture::NodePress: {
        m_heldAt = m_nodeAtPress + moved / m_transform.k;
        m_commandsSent = m_worker->fix(m_layout, m_pressedNode, m_heldAt.x(), m_heldAt.y());
        if (std::hypot(moved.x(), moved.y()) > clickSlopPixels)
            m_dragCounts = true;
        if (m_dragCounts) {
            setHovered(-1);
            m_alphaTarget = draggingAlphaTarget;
            m_commandsSent = m_worker->restartWithAlphaTarget(m_layout, m_alphaTarget);
            startFrames();
        } else {
            placeHoverLabel();
        }
        takeSnapshot(m_worker->latest(m_layout));
        break;
    }
    case Gesture::Pan:
        if (event->position() != m_lastPoint) {
            m_transform.offset += event->position() - m_lastPoint;
            m_panned = true;
            setHovered(-1);
            redrawFrame();
        }
        break;
    case Gesture::Press:
        break;
    case Gesture::None:
        updateHover();
        break;
    }
    m_lastPoint = event->position();
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_style.interactive || event->button() != Qt::LeftButton || m_gesture == Gesture::None) {
        event->ignore();
        return;
    }
    const bool click = !m_dragCounts && !m_panned;
    // With the gesture over, the node under the pointer counts again.
    m_dragCounts = m_panned = false;
    // The press chose the node: while the graph moves, a newer frame may already have
    // carried it away from under the pointer by the time the button comes up.
    const int pressedNode = m_gesture == Gesture::NodePress ? m_pressedNode : -1;
    if (m_gesture == Gesture::NodePress)
        endNodePress();
    m_gesture = Gesture::None;
    m_pointer = event->position();
    const int node = !click ? -1 : pressedNode >= 0 ? pressedNode : nodeAt(event->position());
    updateHover();
    if (node >= 0 && shown() && node < shown()->nodeCount())
        emit nodeClicked(shown()->records->id(node));
}

void GraphView::endNodePress() {
    m_gesture = Gesture::None;
    m_commandsSent = m_worker->release(m_layout, m_pressedNode);
    m_pressedNode = -1;
    unsetCursor();
    if (m_alphaTarget != 0) {
        m_alphaTarget = 0;
        m_commandsSent = m_worker->restartWithAlphaTarget(m_layout, m_alphaTarget);
    }
    takeSnapshot(m_worker->latest(m_layout));
    followLayout();
}

void GraphView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is two clicks; it does not zoom.
    mousePressEvent(event);
}

void GraphView::wheelEvent(QWheelEvent* event) {
    if (!m_style.interactive) {
        event->ignore();
        return;
    }
    WheelStep step = wheelStep(*event);
    if (event->modifiers() & Qt::ControlModifier)
        step.rate *= 10;
    const double scale =
        ViewTransform::clampScale(m_transform.k * std::exp2(-step.delta * step.rate));
    if (scale != m_transform.k) {
        m_transform.zoomAbout(scale, event->position(), size());
        redrawFrame();
    }
    m_pointer = event->position();
    m_wheelGesture.start();
    setHovered(-1);
}

void GraphView::leaveEvent(QEvent*) {
    m_pointerInside = false;
    setHovered(-1);
}

void GraphView::updateHover() {
    if (!m_style.interactive || !m_pointerInside || m_gesture == Gesture::Pan || m_dragCounts ||
        m_wheelGesture.isActive()) {
        return;
    }
    setHovered(nodeAt(m_pointer));
}

void GraphView::setHovered(int node) {
    if (!m_hoverLabel)
        return;
    if (node != m_hovered && m_gesture != Gesture::NodePress) {
        if (node >= 0)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
    m_hovered = node;
    if (node < 0) {
        m_hoverLabel->hide();
        return;
    }
    m_hoverLabel->setText(shown()->records->label(node));
    placeHoverLabel();
    m_hoverLabel->show();
}

void GraphView::placeHoverLabel() {
    if (!m_hoverLabel || m_hovered < 0)
        return;
    const int maxWidth = hoverLabelMaxWidth(size());
    m_hoverLabel->setMaximumWidth(maxWidth);
    QSize label = m_hoverLabel->sizeHint();
    if (label.width() > maxWidth)
        label = QSize(maxWidth, m_hoverLabel->heightForWidth(maxWidth));
    m_hoverLabel->setGeometry(hoverLabelGeometry(label, m_pointer, size()));
    m_hoverLabel->raise();
}

} // namespace zorel::ui::graph
