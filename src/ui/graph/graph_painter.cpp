/*
 * Draws one frame of a graph into an image in three steps. `paint` first maps every node's graph
 * position to the surface once, into `m_screen`. `paintLinks` then gathers the lines between those
 * points into the line layer, which lays them over the background, and `paintNodes` draws circles
 * and names on top with an antialiased QPainter. Small circles are stamped from a sprite that
 * `nodeSprite` keeps until the scale or pixel ratio changes. Each loop checks the stop token every
 * 512 items, so a newer request can cut a frame short.
 */
#include "ui/graph/graph_painter.h"

#include "ui/graph/layout/layout_snapshot.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace zorel::ui::graph {

namespace {

// How far beyond the surface a node's name may reach and still be drawn.
constexpr double nameReach = 400;
// Nodes no wider than this on screen are stamped from a prepared image; larger ones are
// drawn exactly, where the stamp's whole-pixel placement would show.
constexpr double largestSpriteNode = 8;
// How many links or nodes are drawn between two looks at whether to stop.
constexpr int stopCheckInterval = 512;

// True only when both ends lie beyond the same edge, e.g. a=(-5,10) and b=(-3,200) against a
// rectangle starting at x=0; a line whose ends lie past different edges is still drawn, even if it
// misses the rectangle.
bool outside(QPointF a, QPointF b, QRectF r) {
    return (a.x() < r.left() && b.x() < r.left()) || (a.x() > r.right() && b.x() > r.right()) ||
           (a.y() < r.top() && b.y() < r.top()) || (a.y() > r.bottom() && b.y() > r.bottom());
}

} // namespace

GraphPainter::GraphPainter(const GraphViewStyle& style) : m_style(style) {
    m_nameFont.setFamilies({QStringLiteral("Inter"), QStringLiteral("sans-serif")});
    m_nameFont.setPixelSize(int(GraphViewStyle::nameFontPixels));
}

void GraphPainter::paint(QImage& frame, const LayoutSnapshot* graph, const ViewTransform& transform,
                         std::stop_token stop) {
    const QColor background =
        m_style.background.alpha() > 0 ? m_style.background : QColor(Qt::transparent);
    // A null graph, or one without records, counts as empty, and only the background is drawn.
    const int count = graph && graph->records ? graph->nodeCount() : 0;
    if (count == 0) {
        frame.fill(background);
        return;
    }

    const QSizeF surface = frame.deviceIndependentSize();
    // Each node lands at its graph position times k plus this shift: x=10 at k=2 gives 20 +
    // shift.x.
    const QPointF shift = transform.offset + ViewTransform::centre(surface);
    m_screen.resize(count);
    for (int i = 0; i < count; ++i)
        m_screen[i] = QPointF(graph->x[i] * transform.k, graph->y[i] * transform.k) + shift;

    // Nodes whose centre lies up to this far outside still show in part, so the visible rectangle
    // grows by it plus a pixel. With radius 4, outline 1 and k=2 it grows by 11 on each side.
    const double reach = m_style.nodeRadius * transform.k + m_style.nodeOutlineWidth * transform.k;
    const QRectF visible =
        QRectF(QPointF(), surface).adjusted(-reach - 1, -reach - 1, reach + 1, reach + 1);
    paintLinks(frame, *graph->records, visible, background, stop);
    // The painter is only opened after the links, so that nodes cover them.
    if (stop.stop_requested())
        return;
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    paintNodes(painter, *graph->records, transform.k, visible, stop);
}

void GraphPainter::paintLinks(QImage& frame, const GraphRecords& records, QRectF visible,
                              QColor background, const std::stop_token& stop) {
    const double ratio = frame.devicePixelRatioF();
    // The line layer works in device pixels, so widths and the points below are multiplied by the
    // ratio, while `m_screen` stays device-independent.
    m_links.begin(frame.size(), m_style.linkColor, m_style.linkWidth * ratio);
    int drawn = 0;
    for (const GraphRecords::Link& link : records.links()) {
        // Skipped links count too, so the check comes every 512 links looked at.
        if (++drawn % stopCheckInterval == 0 && stop.stop_requested())
            return;
        const QPointF a = m_screen[link.source];
        const QPointF b = m_screen[link.target];
        if (!outside(a, b, visible))
            m_links.draw(QLineF(a * ratio, b * ratio));
    }
    m_links.paint(frame, background);
}

void GraphPainter::paintNodes(QPainter& painter, const GraphRecords& records, double k,
                              QRectF visible, const std::stop_token& stop) {
    const double radius = m_style.nodeRadius * k;
    const bool outlined = m_style.nodeOutline.alpha() > 0 && m_style.nodeOutlineWidth > 0;
    const QPen outline =
        outlined ? QPen(m_style.nodeOutline, m_style.nodeOutlineWidth * k) : QPen(Qt::NoPen);
    const bool names = m_style.showsNames && k >= GraphViewStyle::nameMinScale;
    const QRectF nameArea = visible.adjusted(-nameReach, -nameReach, nameReach, nameReach);
    const QFontMetricsF metrics(m_nameFont);
    const double nameDrop = (m_style.nodeRadius + GraphViewStyle::nameGap) * k + metrics.ascent();
    painter.setFont(m_nameFont);
    const QPen namePen(GraphViewStyle::nameColor);

    // Half the drawn size, outline included, since a pen straddles the edge: radius 3 with outline
    // 1 gives 3.5, a diameter of 7, small enough for the sprite.
    const double extent = radius + (outlined ? m_style.nodeOutlineWidth * k / 2 : 0);
    const double ratio = painter.device()->devicePixelRatioF();
    const QImage* sprite = 2 * extent <= largestSpriteNode ? &nodeSprite(k, ratio) : nullptr;
    const QPointF spriteCorner(-extent - 1, -extent - 1);

    painter.setPen(outline);
    painter.setBrush(m_style.nodeFill);
    for (int i = 0; i < records.nodeCount(); ++i) {
        if ((i + 1) % stopCheckInterval == 0 && stop.stop_requested())
            return;
        const QPointF centre = m_screen[i];
        // Names are tested against a far wider area, so a name can show while its node lies off
        // the surface.
        if (visible.contains(centre)) {
            if (sprite)
                painter.drawImage(centre + spriteCorner, *sprite);
            else
                painter.drawEllipse(centre, radius, radius);
        }
        if (!names || !nameArea.contains(centre))
            continue;
        const QString& label = records.label(i);
        const double width = metrics.horizontalAdvance(label);
        // The pen goes to the name colour for the text and back to the outline for the next node.
        painter.setPen(namePen);
        // Centred under the node, with the baseline one ascent below a point that lies the scaled
        // gap beneath the circle.
        painter.drawText(QPointF(centre.x() - width / 2, centre.y() + nameDrop), label);
        painter.setPen(outline);
    }
}

const QImage& GraphPainter::nodeSprite(double k, double devicePixelRatio) {
    // Only scale and pixel ratio key the cache; since `m_spriteScale` starts at 0, the first call
    // at a nonzero scale builds it.
    if (m_spriteScale == k && m_sprite.devicePixelRatioF() == devicePixelRatio)
        return m_sprite;
    const double radius = m_style.nodeRadius * k;
    const double outlineWidth = m_style.nodeOutlineWidth * k;
    const double extent = radius + outlineWidth / 2 + 1;
    // Rounded up to whole device pixels: extent 4.5 at ratio 2 gives an 18-pixel side.
    const int side = int(std::ceil(2 * extent * devicePixelRatio));
    m_sprite = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    m_sprite.setDevicePixelRatio(devicePixelRatio);
    m_sprite.fill(Qt::transparent);
    QPainter painter(&m_sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outlineWidth > 0 && m_style.nodeOutline.alpha() > 0
                       ? QPen(m_style.nodeOutline, outlineWidth)
                       : QPen(Qt::NoPen));
    painter.setBrush(m_style.nodeFill);
    painter.drawEllipse(QPointF(extent, extent), radius, radius);
    m_spriteScale = k;
    return m_sprite;
}

} // namespace zorel::ui::graph
