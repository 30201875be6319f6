#pragma once

#include "ui/palette/search/palette_entry.h"
#include "ui/palette/search/palette_row.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QPoint>

#include <vector>

namespace zorel::ui::palette {

// The palette's result area: section headers and result rows, painted, so that only the
// rows in view cost anything however long the list is. Keeps the active row in view.
class PaletteResultList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int maxHeight = 400;
    static constexpr int padding = 8;

    explicit PaletteResultList(QWidget* parent = nullptr);

    // Shows new rows of `entries`; `active` is the row to make active.
    void setRows(const QList<PaletteEntry>* entries, QList<PaletteRow> rows, int active);
    const QList<PaletteRow>& rows() const { return m_rows; }

    int activeRow() const { return m_active; }
    void setActiveRow(int row);

    // The height of all rows with the padding: what the list wants to show.
    int contentHeight() const;
    // The row at a point of the viewport, or -1.
    int rowAt(QPoint viewportPoint) const;
    // A row's rectangle in viewport coordinates.
    QRect rowRect(int row) const;

signals:
    void rowChosen(int row);
    void contentHeightChanged(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutRows();
    void scrollToActive();
    void paintHeader(QPainter& painter, const QRect& rect, const QString& section) const;
    void paintResult(QPainter& painter, const QRect& rect, const PaletteEntry& entry,
                     bool active) const;

    const QList<PaletteEntry>* m_entries = nullptr;
    QList<PaletteRow> m_rows;
    std::vector<int> m_tops; // each row's top in content coordinates, then the end
    int m_active = -1;
    int m_pressed = -1;
    // Hover activates rows only once the pointer really moved over them, not when new rows
    // slide under a resting pointer.
    QPoint m_pointerAtRows;
    bool m_pointerMoved = false;

    QFont m_headerFont;
    QFont m_nameFont;
    QFont m_subFont;
    QFont m_kbdFont;
};

} // namespace zorel::ui::palette
