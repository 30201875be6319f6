/*
 * A combo box for the toolbar's font size that paints itself instead of using the style's look. It
 * shows a rounded ground only while the pointer is over it (tracked through enter and leave
 * events), an accent outline while focused, the current text, and a chevron icon at the right.
 * Each change of the current index emits sizeChosen with that item's text.
 */
#include "ui/editor/font_size_select.h"

#include "ui/editor/toolbar_controls.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QPainter>

namespace zorel::ui {

using namespace theme;

namespace {
constexpr int selectHeight = 28;
constexpr int paddingX = 8;
constexpr int chevronPx = 12;
} // namespace

FontSizeSelect::FontSizeSelect(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("font-size"));
    setStyleClass(this, {QStringLiteral("toolbar-select")});
    setToolTip(QStringLiteral("Font size"));
    setAccessibleName(QStringLiteral("Font size"));
    setCursor(Qt::PointingHandCursor);
    addItems(toolbarFontSizes());
    setCurrentIndex(initialFontSizeIndex);
    QFont small = font();
    small.setPixelSize(rem(0.8));
    setFont(small);
    // Connected after the initial index is set, so setting that index does not emit sizeChosen.
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int index) { emit sizeChosen(itemText(index)); });
}

QSize FontSizeSelect::sizeHint() const {
    // Measured on the sample text "32px" rather than the current text, so the control's width does
    // not change with the selection.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("32px"));
    return {paddingX + text + 6 + chevronPx + paddingX, selectHeight};
}

void FontSizeSelect::enterEvent(QEnterEvent* event) {
    QComboBox::enterEvent(event);
    m_hovered = true;
    update();
}

void FontSizeSelect::leaveEvent(QEvent* event) {
    QComboBox::leaveEvent(event);
    m_hovered = false;
    update();
}

void FontSizeSelect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px focus border on pixel centres so it stays sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(hasFocus() ? QPen(color::accent, 1) : QPen(Qt::NoPen));
    painter.setBrush(m_hovered ? color::bg2 : QColor(Qt::transparent));
    painter.drawRoundedRect(box, size::radiusSm, size::radiusSm);
    painter.setPen(color::tx2);
    painter.setFont(font());
    // The text area stops before the chevron and a 4 px gap, so long text does not run under the
    // icon.
    const QRect text = rect().adjusted(paddingX, 0, -(paddingX + chevronPx + 4), 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, currentText());
    paintIcon(painter, QStringLiteral("chevron-down"), color::tx3,
              QRectF(width() - paddingX - chevronPx, (selectHeight - chevronPx) / 2.0, chevronPx,
                     chevronPx));
}

} // namespace zorel::ui
