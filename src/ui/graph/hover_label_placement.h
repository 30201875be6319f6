#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace zorel::ui::graph {

// The widest the hover label grows before its text wraps.
inline int hoverLabelMaxWidth(QSize area) {
    return std::max(area.width() / 2, 150);
}

// Where the label naming the hovered node floats. Horizontally it shifts left by the
// pointer's share of the width, so it stays inside near both edges; it hangs below the
// pointer, but flips above it near the bottom of a tall enough area.
inline QRect hoverLabelGeometry(QSize label, QPointF pointer, QSize area) {
    const double share = area.width() > 0 ? pointer.x() / area.width() : 0;
    const double left = pointer.x() - share * label.width();
    double top = pointer.y() + 21;
    if (area.height() > 130 && area.height() - pointer.y() < 100)
        top = pointer.y() - 6 - label.height();
    return QRect(QPoint(int(std::lround(left)), int(std::lround(top))), label);
}

} // namespace zorel::ui::graph
