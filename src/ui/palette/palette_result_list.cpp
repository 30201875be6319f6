/*
 * Lays out and paints the palette's rows in a scroll area: headers as small capitalised labels,
 * and results as an icon, a name, an optional subtitle and right-aligned key caps, with the active
 * row highlighted. setRows takes the rows and a pointer to the entry list they index, computes
 * each row's top in m_tops, then applies the active row. The scroll range, rowAt, rowRect and
 * painting all read those tops. Hovering and clicking set the active row, a press and release on
 * the same result emits rowChosen, and contentHeightChanged tells the palette how tall the rows
 * are.
 */
#include "ui/palette/palette_result_list.h"

#include "ui/theme/icons.h"
#include "ui/theme/tokens.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace zorel::ui::palette {

using namespace theme;

namespace {

// Paddings and gaps of a result row in pixels; layoutRows and paintResult must agree on them.
constexpr int itemPaddingX = 12;
constexpr int itemPaddingY = 10;
constexpr int iconSize = 16;
constexpr int iconTextGap = 10;
constexpr int leftShortcutGap = 12;
constexpr int kbdGap = 3;
constexpr int kbdPaddingX = 6;
constexpr int kbdPaddingY = 2;

// Sets a pixel size from the theme's rem factor and keeps the rest of the base font.
QFont sizedFont(const QFont& base, double remFactor) {
    QFont font = base;
    font.setPixelSize(rem(remFactor));
    return font;
}

// Page, and any value outside the switch, draws the document icon.
QString iconName(PaletteIcon icon) {
    switch (icon) {
    case PaletteIcon::Plus:
        return QStringLiteral("plus");
    case PaletteIcon::Graph:
        return QStringLiteral("graph");
    case PaletteIcon::Page:
        break;
    }
    return QStringLiteral("document");
}

} // namespace

PaletteResultList::PaletteResultList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list never takes focus, so the keyboard stays in the search field; mouse tracking lets
    // hovering move the active row.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("background: transparent;"));

    const QFont base = font();
    m_headerFont = sizedFont(base, 0.68);
    m_headerFont.setWeight(QFont::Bold);
    m_headerFont.setCapitalization(QFont::AllUppercase);
    m_headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    m_nameFont = sizedFont(base, 0.9);
    m_subFont = sizedFont(base, 0.75);
    m_kbdFont = sizedFont(QFontDatabase::systemFont(QFontDatabase::FixedFont), 0.7);
}

void PaletteResultList::setRows(const QList<PaletteEntry>* entries, QList<PaletteRow> rows,
                                int active) {
    // The entries are borrowed, and rows refer to them by index, so the caller keeps that list
    // alive while these rows show it.
    m_entries = entries;
    m_rows = std::move(rows);
    m_pressed = -1;
    m_pointerMoved = false;
    // Records where the pointer is, so a move event under new rows from a pointer that stayed
    // still does not take the active row away from the first result.
    m_pointerAtRows = QCursor::pos();
    layoutRows();
    m_active = -2; // forces the scroll rule for the new rows
    setActiveRow(active);
    viewport()->update();
}

void PaletteResultList::layoutRows() {
    // A header is its text plus 8 px above and 4 px below, the insets paintHeader uses. A result
    // is 20 px of padding plus the tallest of its text (name, or name and subtitle), the 16 px
    // icon and, when it has keys, a cap.
    const int headerHeight = 8 + QFontMetrics(m_headerFont).height() + 4;
    const int nameHeight = QFontMetrics(m_nameFont).height();
    const int subHeight = QFontMetrics(m_subFont).height();
    const int kbdHeight = QFontMetrics(m_kbdFont).height() + 2 * kbdPaddingY + 2;
    // m_tops has one more entry than there are rows: the last is where the rows end, so row i
    // spans m_tops[i] to m_tops[i + 1].
    m_tops.assign(m_rows.size() + 1, padding);
    int y = padding;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_tops[i] = y;
        if (m_rows[i].isHeader) {
            y += headerHeight;
            continue;
        }
        const PaletteEntry& entry = (*m_entries)[m_rows[i].entry];
        int inner = entry.subtitle.isEmpty() ? nameHeight : nameHeight + subHeight;
        inner = qMax(inner, iconSize);
        if (!entry.shortcut.isEmpty())
            inner = qMax(inner, kbdHeight);
        y += 2 * itemPaddingY + inner;
    }
    m_tops[m_rows.size()] = y;
    // The range assumes the visible height will be the capped content height; resizeEvent corrects
    // it from the real viewport.
    const int visible = qMin(contentHeight(), maxHeight);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() - visible));
    emit contentHeightChanged(contentHeight());
}

// No rows gives height 0, which boxHeightFor turns into a box of just the search row.
int PaletteResultList::contentHeight() const {
    return m_rows.isEmpty() ? 0 : m_tops.back() + padding;
}

void PaletteResultList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int visible = viewport()->height();
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() - visible));
}

QRect PaletteResultList::rowRect(int row) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    const int offset = verticalScrollBar()->value();
    return QRect(padding, m_tops[row] - offset, viewport()->width() - 2 * padding,
                 m_tops[row + 1] - m_tops[row]);
}

// Finds the last top at or above y by binary search, leaving out the end entry. With tops 8, 40,
// 84, 128, y 50 gives row 1, while y 130 finds row 2, fails y < 128 and gives -1, as do points in
// the side padding.
int PaletteResultList::rowAt(QPoint point) const {
    if (point.x() < padding || point.x() >= viewport()->width() - padding)
        return -1;
    const int y = point.y() + verticalScrollBar()->value();
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end() - 1, y);
    const int row = int(after - m_tops.begin()) - 1;
    return row >= 0 && row < m_rows.size() && y < m_tops[row + 1] ? row : -1;
}

void PaletteResultList::setActiveRow(int row) {
    if (row == m_active)
        return;
    m_active = row;
    scrollToActive();
    viewport()->update();
}

void PaletteResultList::scrollToActive() {
    QScrollBar* bar = verticalScrollBar();
    // Rows 0 and 1 would be the first header and its first result, so either scrolls to the very
    // top and shows the header too; -1 and -2 do the same. Any other row scrolls just enough to
    // bring it fully into view.
    if (m_active < 2) {
        bar->setValue(0);
        return;
    }
    const int top = m_tops[m_active];
    const int bottom = m_tops[m_active + 1];
    const int visible = viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + visible)
        bar->setValue(bottom - visible);
}

void PaletteResultList::paintEvent(QPaintEvent*) {
    if (m_rows.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int offset = verticalScrollBar()->value();
    // Starts one row before the row at the top edge, so a partly scrolled-off row is still drawn,
    // and stops at the first row below the viewport.
    const int first = qMax(0, rowAt(QPoint(padding, 0)) - 1);
    for (int row = first; row < m_rows.size(); ++row) {
        if (m_tops[row] - offset > viewport()->height())
            break;
        const QRect rect = rowRect(row);
        if (m_rows[row].isHeader)
            paintHeader(painter, rect, m_rows[row].section);
        else
            paintResult(painter, rect, (*m_entries)[m_rows[row].entry], row == m_active);
    }
}

void PaletteResultList::paintHeader(QPainter& painter, const QRect& rect,
                                    const QString& section) const {
    painter.setFont(m_headerFont);
    painter.setPen(color::tx3);
    painter.drawText(rect.adjusted(12, 8, -12, -4), Qt::AlignLeft | Qt::AlignVCenter, section);
}

void PaletteResultList::paintResult(QPainter& painter, const QRect& rect, const PaletteEntry& entry,
                                    bool active) const {
    if (active) {
        QPainterPath background;
        background.addRoundedRect(rect, size::radiusSm, size::radiusSm);
        painter.fillPath(background, color::accentDim);
    }
    const QRect inner = rect.adjusted(itemPaddingX, itemPaddingY, -itemPaddingX, -itemPaddingY);

    // Key caps from the right edge.
    const QFontMetrics kbdMetrics(m_kbdFont);
    // Caps are placed right to left from the inner right edge. Each is its text plus 6 px of
    // padding and a 1 px border per side, drawn half a pixel in so the border lands on whole
    // pixels.
    int capsLeft = inner.right() + 1;
    for (qsizetype i = entry.shortcut.size() - 1; i >= 0; --i) {
        const QString& key = entry.shortcut[i];
        const int width = kbdMetrics.horizontalAdvance(key) + 2 * kbdPaddingX + 2;
        const int height = kbdMetrics.height() + 2 * kbdPaddingY + 2;
        const QRectF cap(capsLeft - width + 0.5, inner.center().y() - height / 2.0 + 0.5, width - 1,
                         height - 1);
        painter.setPen(color::borderLight);
        painter.setBrush(color::bg3);
        painter.drawRoundedRect(cap, 3, 3);
        painter.setFont(m_kbdFont);
        painter.setPen(color::tx2);
        painter.drawText(cap, Qt::AlignCenter, key);
        capsLeft -= width + kbdGap;
    }
    // After the loop capsLeft sits one gap left of the leftmost cap, so adding kbdGap back finds
    // that cap, and the text stops leftShortcutGap before it.
    const int leftEnd =
        entry.shortcut.isEmpty() ? inner.right() + 1 : capsLeft + kbdGap - leftShortcutGap;
    painter.setBrush(Qt::NoBrush);

    const QRectF iconRect(inner.left(), inner.center().y() - iconSize / 2.0 + 0.5, iconSize,
                          iconSize);
    paintIcon(painter, iconName(entry.icon), active ? color::accent : color::tx3, iconRect);

    const int textLeft = inner.left() + iconSize + iconTextGap;
    const int textWidth = qMax(0, leftEnd - textLeft);
    const QFontMetrics nameMetrics(m_nameFont);
    const QFontMetrics subMetrics(m_subFont);
    const int textHeight =
        nameMetrics.height() + (entry.subtitle.isEmpty() ? 0 : subMetrics.height());
    // The name, with the subtitle below it, is centred as one block, and each is elided to the
    // width left beside the icon.
    int y = inner.center().y() - textHeight / 2 + 1;
    painter.setFont(m_nameFont);
    painter.setPen(color::tx1);
    painter.drawText(QRect(textLeft, y, textWidth, nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(entry.name, Qt::ElideRight, textWidth));
    if (!entry.subtitle.isEmpty()) {
        y += nameMetrics.height();
        painter.setFont(m_subFont);
        painter.setPen(color::tx3);
        painter.drawText(QRect(textLeft, y, textWidth, subMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         subMetrics.elidedText(entry.subtitle, Qt::ElideRight, textWidth));
    }
}

void PaletteResultList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    // Ignores moves until the pointer leaves the spot where it was when the rows were set.
    if (!m_pointerMoved && global == m_pointerAtRows)
        return;
    m_pointerMoved = true;
    const int row = rowAt(event->position().toPoint());
    // Headers get the arrow cursor and never become active.
    viewport()->setCursor(row >= 0 && !m_rows[row].isHeader ? Qt::PointingHandCursor
                                                            : Qt::ArrowCursor);
    if (row >= 0 && !m_rows[row].isHeader)
        setActiveRow(row);
}

void PaletteResultList::mousePressEvent(QMouseEvent* event) {
    m_pressed = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->position().toPoint());
    if (row >= 0 && !m_rows[row].isHeader) {
        m_pressed = row;
        setActiveRow(row);
    }
}

// A click chooses a row only when the left button is released over the row it was pressed on;
// dragging off cancels it.
void PaletteResultList::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        rowAt(event->position().toPoint()) == pressed)
        emit rowChosen(pressed);
}

} // namespace zorel::ui::palette
