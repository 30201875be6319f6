/*
 * Draws a soft drop shadow as a separate sibling widget just beneath a floating box. The
 * constructor installs an event filter on the box. Every move, resize, show, hide or restacking of
 * the box calls follow(), which sizes the shadow to the box's geometry grown by the blur and
 * shifted down by the offset, then stacks it under the box. paintEvent shrinks its own rect back
 * by the blur and hands that rect to paintSoftShadow, which layers translucent rounded rectangles.
 */
#include "ui/editor/floating_shadow.h"

#include <QEvent>
#include <QPainter>

namespace zorel::ui {

void paintSoftShadow(QPainter& painter, const QRectF& box, const QColor& color, int blur,
                     int radius) {
    constexpr int steps = 12;
    QColor layer = color;
    // Each of the 12 layers gets a twelfth of the colour's alpha, so they build up where they
    // overlap near the box and thin out towards the outer edge.
    layer.setAlphaF(color.alphaF() / steps);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(layer);
    for (int i = steps; i >= 1; --i) {
        // Layer i grows by blur/2 * i/12. With blur 24, the outermost layer (i=12) grows 12 px and
        // the innermost (i=1) grows 1 px. The corner radius grows by the same amount, so the
        // corners stay concentric.
        const qreal grow = blur / 2.0 * i / steps;
        painter.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), radius + grow,
                                radius + grow);
    }
    painter.restore();
}

FloatingShadow::FloatingShadow(QWidget* box, const Look& look)
    : QWidget(box->parentWidget()), m_box(box), m_look(look) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    box->installEventFilter(this);
    connect(box, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

bool FloatingShadow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FloatingShadow::follow() {
    if (!m_box || !m_box->isVisible()) {
        hide();
        return;
    }
    const int spread = m_look.blur;
    setGeometry(m_box->geometry().adjusted(-spread, -spread + m_look.offsetY, spread,
                                           spread + m_look.offsetY));
    show();
    stackUnder(m_box);
}

void FloatingShadow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int blur = m_look.blur;
    paintSoftShadow(painter, QRectF(rect()).adjusted(blur, blur, -blur, -blur), m_look.color, blur,
                    m_look.radius);
}

} // namespace zorel::ui
