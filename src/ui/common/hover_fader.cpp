/*
 * Advances each tracked key's level on a 16 ms timer by elapsed time over the duration, raising
 * the hovered key and lowering the rest until they drop out.
 */
#include "ui/common/hover_fader.h"

namespace zorel::ui {

HoverFader::HoverFader(int durationMs, QObject* parent)
    : QObject(parent), m_durationMs(durationMs) {
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &HoverFader::step);
}

void HoverFader::setHovered(const QString& key) {
    if (key == m_hovered)
        return;
    m_hovered = key;
    if (!key.isEmpty() && !m_levels.contains(key))
        m_levels.insert(key, 0.0);
    if (!m_timer.isActive()) {
        m_clock.start();
        m_timer.start();
    }
}

void HoverFader::clear() {
    m_hovered.clear();
    m_levels.clear();
    m_timer.stop();
}

void HoverFader::step() {
    // With a 160 ms duration and a 16 ms tick, each step moves a level by 0.1, so a full fade
    // takes ten steps.
    const qreal delta = qreal(m_clock.restart()) / m_durationMs;
    bool moving = false;
    for (auto it = m_levels.begin(); it != m_levels.end();) {
        const bool hovered = it.key() == m_hovered;
        it.value() = qBound(0.0, it.value() + (hovered ? delta : -delta), 1.0);
        if (!hovered && it.value() <= 0.0) {
            it = m_levels.erase(it);
            continue;
        }
        // Any key still fading out keeps the timer running; a hovered key at 1 stays stored but
        // does not.
        moving = moving || (hovered && it.value() < 1.0) || !hovered;
        ++it;
    }
    if (!moving)
        m_timer.stop();
    emit changed();
}

} // namespace zorel::ui
