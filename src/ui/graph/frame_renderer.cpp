#include "ui/graph/frame_renderer.h"

#include "ui/graph/layout/background_priority.h"

#include <utility>

namespace zorel::ui::graph {

FrameRenderer::FrameRenderer(const GraphViewStyle& style, Threading threading,
                             std::function<void()> frameReady)
    : m_style(style), m_painter(m_style), m_threading(threading),
      m_frameReady(std::move(frameReady)) {
    if (m_threading == Threading::OwnThread)
        m_thread = std::thread([this] { loop(); });
}

FrameRenderer::~FrameRenderer() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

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

GraphFrame FrameRenderer::render(const FrameContent& content, QImage canvas) {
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
    m_painter.paint(canvas, content.graph.get(), content.transform);
    frame.image = std::move(canvas);
    return frame;
}

void FrameRenderer::finish(GraphFrame frame) {
    // A frame finished before the view took the last one: that one will never be shown.
    if (m_finished && m_spare.isNull())
        m_spare = std::exchange(m_finished->image, QImage());
    m_finished = std::move(frame);
}

void FrameRenderer::loop() {
    lowerCurrentThreadPriority();
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stop || m_pending; });
        if (m_stop)
            return;
        const FrameContent content = *std::exchange(m_pending, std::nullopt);
        QImage canvas = std::exchange(m_spare, QImage());
        lock.unlock();

        GraphFrame frame = render(content, std::move(canvas));

        lock.lock();
        finish(std::move(frame));
        lock.unlock();
        m_frameReady();
        lock.lock();
    }
}

} // namespace zorel::ui::graph
