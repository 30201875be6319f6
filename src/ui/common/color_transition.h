#pragma once

#include <QColor>
#include <QVariantAnimation>

namespace zorel::ui {

// A colour that eases to each new target over a fixed duration; `changed` asks the owner
// to repaint. Used where the style sheet cannot animate a state change.
class ColorTransition : public QObject {
    Q_OBJECT
public:
    ColorTransition(QColor initial, int durationMs, QObject* parent);

    QColor current() const { return m_current; }
    void setTarget(const QColor& target);
    // Jumps to `color` without easing (initial states, hidden widgets).
    void jumpTo(const QColor& color);

signals:
    void changed();

private:
    QColor m_current;
    QColor m_target;
    QVariantAnimation m_animation;
};

} // namespace zorel::ui
