/*
 * Row list painted by hand: sizeHint, rowRect and rowAt all derive rows from the same padding and
 * rowHeight, so the popup's size, the painted rows and hit testing agree. Hovering lights a row
 * alongside the highlighted one; a left press on a row emits rowChosen with its index.
 */
#include "ui/editor/suggestion_list.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorel::ui {

using namespace theme;

namespace {

constexpr int listPadding = 4;
constexpr int minWidth = 220;
constexpr int rowPaddingX = 10;
constexpr int rowPaddingY = 8;
constexpr int iconPx = 13;
constexpr int iconGap = 8;

} // namespace

SuggestionList::SuggestionList(QWidget* parent) : QWidget(parent) {
    setStyleClass(this, {QStringLiteral("suggestion-list")});
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

QFont SuggestionList::rowFont() const {
    QFont font = this->font();
    font.setPixelSize(rem(0.875));
    return font;
}

int SuggestionList::rowHeight() const {
    // The 14 px body line height of 1.4 times the row's text, and the row's padding.
    return int(rem(0.875) * 1.4 + 0.5) + 2 * rowPaddingY;
}

void SuggestionList::setNames(const QStringList& names) {
    m_names = names;
    // The old hover index may point at a different name or past the end.
    m_hovered = -1;
    // The size hint depends on the names, so layouts must ask again.
    updateGeometry();
    update();
}

void SuggestionList::setHighlighted(int row) {
    if (row == m_highlighted)
        return;
    m_highlighted = row;
    update();
}

QRect SuggestionList::rowRect(int row) const {
    // Example: row 2 starts at 4 plus two row heights; rows fill the width less the padding on
    // both sides.
    return QRect(listPadding, listPadding + row * rowHeight(), width() - 2 * listPadding,
                 rowHeight());
}

QSize SuggestionList::sizeHint() const {
    const QFontMetrics metrics(rowFont());
    int widest = 0;
    for (const QString& name : m_names)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    // Example: a widest name of 150 px gives 8 + 20 + 13 + 8 + 150 = 199, so the width rises to
    // the 220 floor.
    const int width = 2 * listPadding + 2 * rowPaddingX + iconPx + iconGap + widest;
    return {std::max(minWidth, width), 2 * listPadding + int(m_names.size()) * rowHeight()};
}

int SuggestionList::rowAt(QPoint point) const {
    for (int row = 0; row < m_names.size(); ++row)
        if (rowRect(row).contains(point))
            return row;
    // Points in the padding or below the last row hit no row.
    return -1;
}

void SuggestionList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color::borderLight, 1));
    painter.setBrush(color::bg2);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), size::radiusMd,
                            size::radiusMd);
    painter.setFont(rowFont());
    const QFontMetrics metrics(rowFont());
    for (int row = 0; row < m_names.size(); ++row) {
        const QRect box = rowRect(row);
        // The hovered and highlighted rows may differ, and then both are lit.
        const bool lit = row == m_highlighted || row == m_hovered;
        if (lit) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color::accentDim);
            painter.drawRoundedRect(box, size::radiusSm, size::radiusSm);
        }
        const QColor text = lit ? color::tx1 : color::tx2;
        // The icon is centred on the row's middle line.
        const QRect icon(box.left() + rowPaddingX, box.center().y() - iconPx / 2, iconPx, iconPx);
        paintIcon(painter, QStringLiteral("document"), text, icon);
        const QRect label = box.adjusted(rowPaddingX + iconPx + iconGap, 0, -rowPaddingX, 0);
        painter.setPen(text);
        // Names too wide for the label end in an ellipsis.
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_names[row], Qt::ElideRight, label.width()));
    }
}

void SuggestionList::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    // Repaint only when the pointer crosses into another row.
    if (row != m_hovered) {
        m_hovered = row;
        update();
    }
}

void SuggestionList::leaveEvent(QEvent*) {
    m_hovered = -1;
    update();
}

void SuggestionList::mousePressEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton)
        emit rowChosen(row);
    // Accepted even when no row was hit, so the press stays with the list.
    event->accept();
}

} // namespace zorel::ui
