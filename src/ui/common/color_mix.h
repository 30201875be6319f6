#pragma once

#include <QColor>

namespace zorel::ui {

// The colour a fraction `t` of the way from `from` to `to`, alpha included.
inline QColor mixColors(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

} // namespace zorel::ui
