#pragma once

#include "ui/graph/graph_view_style.h"
#include "ui/graph/line_layer.h"
#include "ui/graph/view_transform.h"

#include <QFont>
#include <QImage>
#include <QPointF>

#include <stop_token>
#include <vector>

class QPainter;

namespace zorel::ui::graph {

class GraphRecords;
struct LayoutSnapshot;

// Draws one frame of a graph into an image: the background, links under all nodes, then
// each node with its name, in list order so that later nodes cover earlier ones. It works
// in screen coordinates, so line widths and names keep their size at any scale, and skips
// what lies outside the frame. Its buffers keep their capacity between frames.
class GraphPainter {
public:
    explicit GraphPainter(const GraphViewStyle& style);

    // `frame` is Format_RGB32 (for an opaque background) or Format_ARGB32_Premultiplied; its
    // device pixel ratio gives the pixel density. A null `graph` draws the background only.
    // Once `stop` is requested it leaves the frame half drawn and returns soon.
    void paint(QImage& frame, const LayoutSnapshot* graph, const ViewTransform& transform,
               std::stop_token stop = {});

private:
    // Fills the frame with the background and the links over it.
    void paintLinks(QImage& frame, const GraphRecords& records, QRectF visible, QColor background,
                    const std::stop_token& stop);
    void paintNodes(QPainter& painter, const GraphRecords& records, double k, QRectF visible,
                    const std::stop_token& stop);

    const QImage& nodeSprite(double k, double devicePixelRatio);

    const GraphViewStyle& m_style;
    // One small node drawn once and stamped everywhere; far cheaper than thousands of
    // antialiased ellipses when the graph is large and zoomed out.
    QImage m_sprite;
    double m_spriteScale = 0;
    QFont m_nameFont;
    std::vector<QPointF> m_screen; // each node's centre on the surface
    LineLayer m_links;
};

} // namespace zorel::ui::graph
