/*
 * Floating box drawn by hand over the top-level window. showAt asks the subclass for its content
 * size, caps the box at maxBoxWidth, lets placePopover choose the side and arrow position, then
 * widens the widget by outerMargins so the arrow and shadow fit outside the box. paintEvent layers
 * shadow, arrow, box and the subclass's content.
 */
#include "ui/editor/popover.h"

#include "ui/editor/floating_shadow.h"

#include <QPainter>
#include <QPainterPath>

namespace zorel::ui {

Popover::Popover(const Look& look, const Placing& placing, QWidget* window)
    : QWidget(window), m_look(look), m_placing(placing), m_side(placing.preferred) {
    setFocusPolicy(Qt::NoFocus);
    // Translucent so the corners and the arrow and shadow margins outside the rounded box show
    // what lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

QMargins Popover::outerMargins() const {
    // Room for the arrow on either side and for the shadow all round.
    const int shadow = m_look.shadow.isValid() ? m_look.shadowBlur : 0;
    // Example: blur 12 and offset 4 give 12 on the sides, 8 above and 16 below; with no shadow
    // colour the sides are 0 and top and bottom take the 8 px arrow room.
    const int below = shadow + std::max(0, m_look.shadowOffsetY);
    const int above = std::max(0, shadow - m_look.shadowOffsetY);
    return QMargins(shadow, std::max(arrowSize, above), shadow, std::max(arrowSize, below));
}

int Popover::maxBoxWidth() const {
    // Without a parent the window term is 0, so the width falls to the floor of 1.
    const int window = parentWidget() ? parentWidget()->width() - 2 * popoverWindowMargin : 0;
    return std::max(1, std::min(m_look.maxWidth, window));
}

void Popover::showAt(const QRect& anchor) {
    const QMargins& padding = m_look.padding;
    const int horizontal = padding.left() + padding.right();
    // The content gets the widest box less the horizontal padding, so padding plus content stays
    // within maxBoxWidth.
    const QSize content = contentSize(maxBoxWidth() - horizontal);
    m_boxSize = QSize(std::min(maxBoxWidth(), content.width() + horizontal),
                      content.height() + padding.top() + padding.bottom());
    const PopoverPlacement placed =
        placePopover({anchor, m_boxSize, parentWidget()->rect(), m_placing.preferred,
                      m_placing.align, m_placing.distance, m_look.radius + arrowSize});
    m_side = placed.side;
    m_arrowX = placed.arrowX;
    // The widget covers the box plus its margins; boxGeometry and contentRect strip them again.
    setGeometry(placed.box.marginsAdded(outerMargins()));
    raise();
    show();
    update();
}

QRect Popover::boxGeometry() const {
    return geometry().marginsRemoved(outerMargins());
}

QRect Popover::contentRect() const {
    return rect().marginsRemoved(outerMargins()).marginsRemoved(m_look.padding);
}

void Popover::setOpacity(qreal opacity) {
    m_opacity = opacity;
    update();
}

void Popover::paintContent(QPainter&, const QRect&) {}

void Popover::paintArrow(QPainter& painter, const QRectF& box) {
    const qreal x = box.left() + m_arrowX;
    QPainterPath arrow;
    if (m_side == PopoverSide::Above) {
        arrow.moveTo(x - arrowSize, box.bottom());
        arrow.lineTo(x, box.bottom() + arrowSize);
        arrow.lineTo(x + arrowSize, box.bottom());
    } else {
        arrow.moveTo(x - arrowSize, box.top());
        arrow.lineTo(x, box.top() - arrowSize);
        arrow.lineTo(x + arrowSize, box.top());
    }
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_side == PopoverSide::Above ? m_look.arrowAbove : m_look.arrowBelow);
    painter.drawPath(arrow);
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF box = QRectF(rect().marginsRemoved(outerMargins()));
    if (m_look.shadow.isValid())
        paintSoftShadow(painter, box.translated(0, m_look.shadowOffsetY), m_look.shadow,
                        m_look.shadowBlur, m_look.radius);
    // Painted before the box, so the box's fill covers the arrow's base edge.
    paintArrow(painter, box);
    if (m_look.border.isValid()) {
        painter.setPen(QPen(m_look.border, 1));
        painter.setBrush(m_look.ground);
        // Inset by half a pixel so the 1 px pen falls on whole pixels.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_look.radius, m_look.radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_look.ground);
        painter.drawRoundedRect(box, m_look.radius, m_look.radius);
    }
    paintContent(painter, contentRect());
}

} // namespace zorel::ui
