/*
 * Paints a square icon button whose icon and ground colours come from two colour transitions,
 * retargeted on hover, leave, hide and activation, with the active state outranking hover and
 * hover outranking rest; entering and leaving also show and hide the window's hover label for the
 * button's title.
 */
#include "ui/common/icon_button.h"

#include "ui/common/hover_label.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace zorel::ui {

using namespace theme;

IconButton::IconButton(const QString& iconName, const QString& title, int sidePx, int iconPx,
                       QWidget* parent, int transitionMs)
    : QAbstractButton(parent), m_iconName(iconName), m_title(title), m_side(sidePx),
      m_iconPx(iconPx), m_resting(color::tx3), m_foreground(color::tx3, transitionMs, this),
      m_ground(Qt::transparent, transitionMs, this) {
    setFixedSize(sidePx, sidePx);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title);
    setStyleClass(this, {QStringLiteral("icon-btn")});
    // Each step of either colour repaints the button.
    connect(&m_foreground, &ColorTransition::changed, this, qOverload<>(&QWidget::update));
    connect(&m_ground, &ColorTransition::changed, this, qOverload<>(&QWidget::update));
}

void IconButton::setIconName(const QString& iconName) {
    m_iconName = iconName;
    update();
}

void IconButton::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    setState(this, "active", active);
    // A hidden button has no easing to show, so it jumps straight to the new colours.
    updateColors(isVisible() ? Transition::Animated : Transition::Immediate);
}

void IconButton::setTitle(const QString& title) {
    m_title = title;
    setAccessibleName(title);
}

void IconButton::setRestingColor(const QColor& color) {
    m_resting = color;
    // Applies without easing; it shows only while the button is neither active nor hovered.
    updateColors(Transition::Immediate);
}

void IconButton::updateColors(Transition transition) {
    QColor foreground = m_resting;
    QColor ground = Qt::transparent;
    if (m_active) {
        foreground = color::accent;
        ground = color::accentDim;
    } else if (m_hovered) {
        foreground = color::tx1;
        ground = color::bg3;
    }
    if (transition == Transition::Animated) {
        m_foreground.setTarget(foreground);
        m_ground.setTarget(ground);
    } else {
        m_foreground.jumpTo(foreground);
        m_ground.jumpTo(ground);
    }
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A fully transparent ground, the resting state, skips the rounded fill.
    if (m_ground.current().alpha() > 0) {
        QPainterPath ground;
        ground.addRoundedRect(QRectF(rect()), size::radiusSm, size::radiusSm);
        painter.fillPath(ground, m_ground.current());
    }
    // Centres the icon: a 32 px button with an 18 px icon draws it from (7, 7).
    const QRectF iconRect((width() - m_iconPx) / 2.0, (height() - m_iconPx) / 2.0, m_iconPx,
                          m_iconPx);
    paintIcon(painter, m_iconName, m_foreground.current(), iconRect);
}

void IconButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    updateColors(Transition::Animated);
    if (!m_title.isEmpty())
        HoverLabel::showFor(this, m_title);
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    updateColors(Transition::Animated);
    // Leaves the label alone when another button has already claimed it.
    HoverLabel::hideFor(this);
    QAbstractButton::leaveEvent(event);
}

void IconButton::hideEvent(QHideEvent* event) {
    // Drops the hover state and the label without easing, so the button shows again at rest.
    m_hovered = false;
    updateColors(Transition::Immediate);
    HoverLabel::hideFor(this);
    QAbstractButton::hideEvent(event);
}

} // namespace zorel::ui
