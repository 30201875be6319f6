#include "ui/graph/frame_renderer.h"

#include "ui/graph/layout/background_priority.h"

#include <utility>

namespace zorel::ui::graph {

FrameRenderer::FrameRenderer(const GraphViewStyle& style, Threading threading,
                             std::function<void()> frameReady)
    : m_style(style), m_painter(m_style), m_threading(threading),
      m_frameReady(std::move(frameReady)) {
    if (m_threading == Threading::OwnThread)
        m_thread = std::jthread([this](std::stop_token stop) { loop(std::move(stop)); });
}

// The thread's stop is requested and joined by its own destructor. Closing a view that is
// drawing a large graph would otherwise wait for the whole frame.
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::request(FrameContent content) {
    if (m_threading == Threading::CallerThread) {
        GraphFrame frame = render(content, std::exchange(m_spare, QImage()));
        const std::lock_guard lock(m_mutex);
        finish(std::move(frame));
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_pending = std::move(content);
    }
    m_wake.notify_one();
}

std::optional<GraphFrame> FrameRenderer::takeFinished() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_finished, std::nullopt);
}

void FrameRenderer::recycle(QImage image) {
    const std::lock_guard lock(m_mutex);
    m_spare = std::move(image);
}

GraphFrame FrameRenderer::render(const FrameContent& content, QImage canvas, std::stop_token stop) {
    GraphFrame frame{content, {}};
    const QSize pixels = (QSizeF(content.size) * content.pixelRatio).toSize();
    if (pixels.isEmpty())
        return frame;
    const QImage::Format format = m_style.background.alpha() == 255
                                      ? QImage::Format_RGB32
                                      : QImage::Format_ARGB32_Premultiplied;
    // An image still shared with the view would be copied by the first pixel written.
    if (canvas.size() != pixels || canvas.format() != format || !canvas.isDetached())
        canvas = QImage(pixels, format);
    canvas.setDevicePixelRatio(content.pixelRatio);
    m_painter.paint(canvas, content.graph.get(), content.transform, std::move(stop));
    frame.image = std::move(canvas);
    return frame;
}

void FrameRenderer::finish(GraphFrame frame) {
    // A frame finished before the view took the last one: that one will never be shown.
    if (m_finished && m_spare.isNull())
        m_spare = std::exchange(m_finished->image, QImage());
    m_finished = std::move(frame);
}

void FrameRenderer::loop(std::stop_token stop) {
    lowerCurrentThreadPriority();
    std::unique_lock lock(m_mutex);
    while (true) {
        if (!m_wake.wait(lock, stop, [this] { return m_pending.has_value(); }))
            return;
        const FrameContent content = *std::exchange(m_pending, std::nullopt);
        QImage canvas = std::exchange(m_spare, QImage());
        lock.unlock();

        GraphFrame frame = render(content, std::move(canvas), stop);
        if (stop.stop_requested())
            return;

        lock.lock();
        finish(std::move(frame));
        lock.unlock();
        m_frameReady();
        lock.lock();
    }
}

} // namespace zorel::ui::graph
