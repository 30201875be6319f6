/*
 * Eases a colour from wherever it currently stands toward the latest target, reusing one animation
 * that runs a 0-to-1 fraction through an in-out quadratic curve.
 */
#include "ui/common/color_transition.h"

#include "ui/common/color_mix.h"

namespace zorel::ui {

namespace {} // namespace

ColorTransition::ColorTransition(QColor initial, int durationMs, QObject* parent)
    : QObject(parent), m_current(initial), m_target(initial) {
    m_animation.setDuration(durationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
}

void ColorTransition::setTarget(const QColor& target) {
    if (target == m_target)
        return;
    // Starting from the current, possibly mid-way colour keeps a retarget from jumping, and
    // dropping the old handler leaves only one lambda mixing.
    const QColor from = m_current;
    m_target = target;
    m_animation.stop();
    QObject::disconnect(&m_animation, nullptr, this, nullptr);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this, from](const QVariant& value) {
                m_current = mixColors(from, m_target, value.toReal());
                emit changed();
            });
    m_animation.start();
}

void ColorTransition::jumpTo(const QColor& color) {
    m_animation.stop();
    m_current = m_target = color;
    emit changed();
}

} // namespace zorel::ui
