#pragma once

#include <QEasingCurve>

namespace zorel::ui {

// The easing curve of a cubic Bézier timing function with control points (x1, y1) and
// (x2, y2), as style sheets of the web define them.
inline QEasingCurve cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

inline QEasingCurve easeInOut() {
    return cubicBezier(0.42, 0, 0.58, 1);
}
inline QEasingCurve easeOut() {
    return cubicBezier(0, 0, 0.58, 1);
}
inline QEasingCurve easeIn() {
    return cubicBezier(0.42, 0, 1, 1);
}

} // namespace zorel::ui
