#pragma once

#include "ui/graph/view_transform.h"

#include <QSizeF>
#include <QTransform>

namespace zorel::ui::graph {

// How to lay a picture drawn under `drawnWith` on a surface of `drawnOn` over a surface of
// `surface` so that it shows the graph where `now` puts it. While a newer frame is being
// drawn, the last one moved this way follows a pan, a zoom or a resize at once.
inline QTransform framePlacement(const ViewTransform& drawnWith, QSizeF drawnOn,
                                 const ViewTransform& now, QSizeF surface) {
    // A graph point drawn at p shows at (p − drawn origin) × k / k' + origin now.
    const double scale = now.k / drawnWith.k;
    const QPointF drawnOrigin = drawnWith.offset + ViewTransform::centre(drawnOn);
    const QPointF origin = now.offset + ViewTransform::centre(surface);
    const QPointF shift = origin - drawnOrigin * scale;
    return QTransform(scale, 0, 0, scale, shift.x(), shift.y());
}

} // namespace zorel::ui::graph
