/*
 * A hand-painted square button with two eased colours, foreground and ground. Enter, leave and
 * setActive update their flags and call updateColors, which picks both targets; each colour step
 * repaints.
 */
#include "ui/editor/toolbar_button.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace zorel::ui {

using namespace theme;

namespace {
constexpr int transitionMs = 100;
constexpr int iconPx = 15;
} // namespace

ToolbarButton::ToolbarButton(const QString& iconName, const QString& hoverText, QWidget* parent)
    : QAbstractButton(parent), m_iconName(iconName), m_foreground(color::tx3, transitionMs, this),
      m_ground(QColor(Qt::transparent), transitionMs, this) {
    setFixedSize(28, 28);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(hoverText);
    setAccessibleName(hoverText);
    setStyleClass(this, {QStringLiteral("toolbar-btn")});
    connect(&m_foreground, &ColorTransition::changed, this, qOverload<>(&QWidget::update));
    connect(&m_ground, &ColorTransition::changed, this, qOverload<>(&QWidget::update));
}

void ToolbarButton::setActive(bool active) {
    // Repeated calls change nothing and start no transition.
    if (m_active == active)
        return;
    m_active = active;
    setState(this, "is-active", active);
    updateColors();
}

void ToolbarButton::updateColors() {
    QColor foreground = color::tx3;
    QColor ground = Qt::transparent;
    // Active outranks hover: an active button keeps its accent look under the pointer.
    if (m_active) {
        foreground = color::accent;
        ground = color::bg3;
    } else if (m_hovered) {
        foreground = color::tx1;
        ground = color::bg2;
    }
    if (isVisible()) {
        m_foreground.setTarget(foreground);
        m_ground.setTarget(ground);
    } else {
        m_foreground.jumpTo(foreground);
        m_ground.jumpTo(ground);
    }
}

void ToolbarButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    updateColors();
}

void ToolbarButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    updateColors();
}

void ToolbarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A fully transparent ground is skipped rather than filled.
    if (m_ground.current().alpha() > 0) {
        QPainterPath ground;
        ground.addRoundedRect(QRectF(rect()), size::radiusSm, size::radiusSm);
        painter.fillPath(ground, m_ground.current());
    }
    paintIcon(painter, m_iconName, m_foreground.current(),
              QRectF((width() - iconPx) / 2.0, (height() - iconPx) / 2.0, iconPx, iconPx));
}

} // namespace zorel::ui
