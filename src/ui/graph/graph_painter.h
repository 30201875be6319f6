#pragma once

#include "ui/graph/graph_view_style.h"
#include "ui/graph/view_transform.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPointF>

#include <vector>

class QPainter;

namespace zorel::ui::graph {

class GraphRecords;

// Draws one frame of a graph: links under all nodes, then each node with its name, in
// list order so that later nodes cover earlier ones. It works in screen coordinates, so
// line widths and names keep their size at any scale, and skips what lies outside the
// surface. Its buffers keep their capacity between frames.
class GraphPainter {
public:
    explicit GraphPainter(const GraphViewStyle& style);

    void paint(QPainter& painter, const GraphRecords& records, const ViewTransform& transform,
               QSizeF surface);

private:
    void paintLinks(QPainter& painter, const GraphRecords& records, QRectF visible);
    void paintNodes(QPainter& painter, const GraphRecords& records, double k, QRectF visible);

    const QImage& nodeSprite(double k, double devicePixelRatio);

    const GraphViewStyle& m_style;
    // One small node drawn once and stamped everywhere; far cheaper than thousands of
    // antialiased ellipses when the graph is large and zoomed out.
    QImage m_sprite;
    double m_spriteScale = 0;
    QFont m_nameFont;
    std::vector<QPointF> m_screen; // each node's centre on the surface
    std::vector<QLineF> m_lines;
};

} // namespace zorel::ui::graph
