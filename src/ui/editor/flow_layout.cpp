/*
 * Wraps layout items left to right into rows, starting a new row when the next item would pass the
 * right edge. A single pass, layOut, serves both measuring and placing. In Measure mode it only
 * returns the height, as heightForWidth needs. In Place mode it also sets each item's geometry,
 * centred vertically in its row. Empty items are skipped both there and in sizeHint.
 */
#include "ui/editor/flow_layout.h"

#include <QWidget>

namespace zorel::ui {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_spacing(spacing) {}

FlowLayout::~FlowLayout() {
    // takeAt removes the item from the list, so index 0 always yields the next remaining item
    // until the list is empty and takeAt returns null.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const {
    return layOut(QRect(0, 0, width, 0), Placing::Measure);
}

QSize FlowLayout::sizeHint() const {
    // As wide as one row of everything.
    const QMargins margins = contentsMargins();
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // Spacing is added only between counted items, never before the first one.
        width += (width > 0 ? m_spacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    layOut(rect, Placing::Place);
}

int FlowLayout::layOut(const QRect& rect, Placing placing) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    // Items of one row share its height and are centred in it.
    QList<QPair<QLayoutItem*, QPoint>> row;
    auto finishRow = [&] {
        if (placing == Placing::Place)
            for (const auto& [item, at] : row) {
                const QSize size = item->sizeHint();
                item->setGeometry(
                    QRect(QPoint(at.x(), at.y() + (rowHeight - size.height()) / 2), size));
            }
        row.clear();
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The x > area.x() test keeps at least one item in every row, so an item wider than the
        // area sits alone in its row instead of forcing an empty row.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            finishRow();
            x = area.x();
            // The next row starts below the tallest item of the finished row plus the spacing.
            y += rowHeight + m_spacing;
            rowHeight = 0;
        }
        row.append({item, QPoint(x, y)});
        x += size.width() + m_spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    finishRow();
    // Height is measured from the rect's top. For example, top margin 8, two rows of 28 with
    // spacing 4 and bottom margin 9: y ends at 8+28+4 = 40, giving 40+28-0+9 = 77.
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

} // namespace zorel::ui
