/*
 * Draws one tab by hand: a background and text colour that animate between rest, hover and active,
 * a right-edge divider, an accent underline when active, a document icon and the elided label. The
 * only child widget is the close button, kept at the right edge and shown while the tab is active
 * or hovered. Hover and activity changes both go through updateLook, which picks target colours
 * and either animates or jumps to them. The change signals of the two ColorTransitions drive the
 * repaints.
 */
#include "ui/workspace/tab_item.h"

#include "ui/common/icon_button.h"
#include "ui/theme/icons.h"
#include "ui/theme/shortcut_text.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace zorel::ui {

using namespace theme;

namespace {
// Pixel layout: the label starts after the padding, icon and gap, and ends one gap before the
// close button, which leaves half the side padding at the right edge.
constexpr int minWidth = 100;
constexpr int maxWidth = 200;
constexpr int sidePadding = 12;
constexpr int iconPx = 12;
constexpr int gap = 6;
constexpr int closeSide = 20;
} // namespace

TabItem::TabItem(const QString& path, const QString& label, QWidget* parent)
    : QWidget(parent), m_path(path), m_label(label),
      m_close(new IconButton(
          QStringLiteral("close"),
          titleWithShortcut(QStringLiteral("Close tab"), QKeySequence(Qt::CTRL | Qt::Key_W)),
          closeSide, 11, this, 100)),
      m_ground(color::bg1, 100, this), m_text(color::tx3, 100, this) {
    setStyleClass(this, {QStringLiteral("tab-item")});
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setFixedHeight(37);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleClass(m_close, {QStringLiteral("icon-btn"), QStringLiteral("tab-close")});
    m_close->hide();
    // The click is forwarded with this tab's path, so listeners can tell the tabs apart.
    connect(m_close, &QAbstractButton::clicked, this, [this] { emit closeRequested(m_path); });
    // Every step of either colour animation repaints the tab.
    connect(&m_ground, &ColorTransition::changed, this, qOverload<>(&QWidget::update));
    connect(&m_text, &ColorTransition::changed, this, qOverload<>(&QWidget::update));
}

void TabItem::setLabel(const QString& label) {
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void TabItem::setActive(bool active) {
    // Skipping an unchanged state keeps a repeated showTabs from restarting the colour animation.
    if (m_active == active)
        return;
    m_active = active;
    setState(this, "is-active", active);
    // While hidden, for example when just created by the tab bar, the colours jump instead of
    // animating unseen.
    updateLook(isVisible() ? Transition::Animated : Transition::Immediate);
}

// The label's font comes from the style sheet, so the width is measured only once the
// sheet has been applied, and measured again whenever the font changes.
QSize TabItem::sizeHint() const {
    ensurePolished();
    // Rounded up: a label whose width rounds down would be measured as fitting and then cut.
    const int label = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_label)));
    // For a 60 px label: 12 + 12 + 6 + 60 + 6 + 20 + 6 = 122 px. A 10 px label gives 72, which is
    // raised to 100. A 300 px label gives 362, which is capped at 200, so the label is elided.
    const int content = sidePadding + iconPx + gap + label + gap + closeSide + sidePadding / 2;
    return {qBound(minWidth, content, maxWidth), 37};
}

int TabItem::labelWidth() const {
    // The same sum as in sizeHint, without the label: at the 200 px cap this leaves 200 − 30 − 6 −
    // 20 − 6 = 138 px for text.
    return width() - (sidePadding + iconPx + gap) - gap - closeSide - sidePadding / 2;
}

QString TabItem::shownLabel() const {
    // Measured against the live width with the current font, so the result matches what paintEvent
    // draws.
    return fontMetrics().elidedText(m_label, Qt::ElideRight, labelWidth());
}

void TabItem::changeEvent(QEvent* event) {
    // A new font or style sheet changes the measured label width, so the layout is asked to fetch
    // a fresh sizeHint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void TabItem::updateLook(Transition transition) {
    QColor ground = color::bg1;
    QColor text = color::tx3;
    if (m_active) {
        text = color::tx1;
    } else if (m_hovered) {
        ground = color::bg2;
        text = color::tx2;
    }
    if (transition == Transition::Animated) {
        m_ground.setTarget(ground);
        m_text.setTarget(text);
    } else {
        m_ground.jumpTo(ground);
        m_text.jumpTo(text);
    }
    // The close button's visibility changes at once, not with the colours.
    m_close->setVisible(m_active || m_hovered);
}

void TabItem::resizeEvent(QResizeEvent*) {
    // The button is centred vertically and ends half the side padding from the right edge; at the
    // 37 px height it sits at y = 8.
    m_close->move(width() - closeSide - sidePadding / 2, (height() - closeSide) / 2);
}

void TabItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_ground.current());
    // A 1 px divider at the right edge; the active underline stops one pixel short so the two
    // don't overlap.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), color::border);
    if (m_active)
        painter.fillRect(QRect(0, height() - 2, width() - 1, 2), color::accent);

    const QRectF iconRect(sidePadding, (height() - iconPx) / 2.0, iconPx, iconPx);
    paintIcon(painter, QStringLiteral("document"), m_text.current(), iconRect);

    const int labelLeft = sidePadding + iconPx + gap;
    painter.setPen(m_text.current());
    painter.drawText(QRect(labelLeft, 0, labelWidth(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                     shownLabel());
}

void TabItem::enterEvent(QEnterEvent*) {
    m_hovered = true;
    updateLook(Transition::Animated);
}

void TabItem::leaveEvent(QEvent*) {
    m_hovered = false;
    updateLook(Transition::Animated);
}

void TabItem::mousePressEvent(QMouseEvent* event) {
    // Only a left press activates. Presses on the close button go to that child instead.
    if (event->button() == Qt::LeftButton)
        emit activated(m_path);
}

} // namespace zorel::ui
