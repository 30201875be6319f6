#pragma once

#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace zorel::ui::graph {

// Where the graph appears on the drawing surface: a point (x, y) of the graph shows at
// (x·k, y·k) + offset from the surface's centre. Keeping the offset relative to the
// centre keeps the picture centred when the surface is resized.
struct ViewTransform {
    static constexpr double minScale = 0.01;
    static constexpr double maxScale = 1000;

    double k = 1;
    QPointF offset; // from the surface's centre, in screen pixels

    bool operator==(const ViewTransform&) const = default;

    QPointF toScreen(QPointF graphPoint, QSizeF surface) const {
        return graphPoint * k + offset + centre(surface);
    }
    QPointF toGraph(QPointF screenPoint, QSizeF surface) const {
        return (screenPoint - offset - centre(surface)) / k;
    }

    // Changes the scale so that the graph point at `anchor` (screen) stays there.
    void zoomAbout(double scale, QPointF anchor, QSizeF surface) {
        const QPointF fromCentre = anchor - centre(surface);
        offset = fromCentre - (fromCentre - offset) * (scale / k);
        k = scale;
    }

    static double clampScale(double scale) { return std::clamp(scale, minScale, maxScale); }
    static QPointF centre(QSizeF surface) { return {surface.width() / 2, surface.height() / 2}; }
};

// The scale that shows a graph of `nodeCount` nodes at a comfortable density until the
// user zooms: 4 for one node, 0.8 at 125 nodes, where the names start to show.
inline double automaticScale(int nodeCount) {
    return 4 / std::cbrt(double(nodeCount));
}

} // namespace zorel::ui::graph
