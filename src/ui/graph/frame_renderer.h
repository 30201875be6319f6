#pragma once

#include "ui/graph/graph_painter.h"
#include "ui/graph/graph_view_style.h"
#include "ui/graph/view_transform.h"

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace zorel::ui::graph {

struct LayoutSnapshot;

// What a frame shows: a graph's positions under a view transform, on a surface of a size.
struct FrameContent {
    std::shared_ptr<const LayoutSnapshot> graph; // null: the background only
    ViewTransform transform;
    QSize size; // device-independent pixels
    double pixelRatio = 1;
};

// A finished picture of its content. The image is null when the surface is empty.
struct GraphFrame {
    FrameContent content;
    QImage image;
};

// Draws a graph view's frames on a thread of its own, so that painting thousands of nodes
// and links never holds up the interface: the view asks for a frame, goes on, and shows the
// picture once it is finished. Only the newest ask counts: asks that come while a frame is
// being drawn replace each other, so a slow frame is followed by the latest state, never by
// a backlog. Snapshots never change once published, so the drawing thread reads them
// without a lock.
class FrameRenderer {
public:
    // `OwnThread` for the application; `CallerThread` draws each frame inside `request`,
    // for tests that step through time.
    enum class Threading { OwnThread, CallerThread };

    // On its own thread the renderer calls `frameReady` there after finishing each frame.
    FrameRenderer(const GraphViewStyle& style, Threading threading,
                  std::function<void()> frameReady);
    // A frame being drawn is given up.
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    Threading threading() const { return m_threading; }

    void request(FrameContent content);
    // The newest frame finished since the last call, if any.
    std::optional<GraphFrame> takeFinished();
    // Hands back the image of a frame no longer shown, to be drawn over again rather than
    // allocated anew for every frame.
    void recycle(QImage image);

private:
    GraphFrame render(const FrameContent& content, QImage canvas, std::stop_token stop = {});
    void finish(GraphFrame frame); // with m_mutex held
    void loop(std::stop_token stop);

    const GraphViewStyle m_style;
    GraphPainter m_painter; // only the drawing thread uses it
    const Threading m_threading;
    const std::function<void()> m_frameReady;

    std::mutex m_mutex; // guards what follows up to m_thread
    std::condition_variable_any m_wake;
    std::optional<FrameContent> m_pending;
    std::optional<GraphFrame> m_finished;
    QImage m_spare;

    std::jthread m_thread; // last, so that it stops before anything it uses goes
};

} // namespace zorel::ui::graph
