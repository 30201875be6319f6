#pragma once

#include <QWidget>

namespace zorel::ui {

class ElidedLabel;

// The full "Knowledge Graph" pane: a header with the counts above the drawing area.
class GraphPane : public QWidget {
    Q_OBJECT
public:
    explicit GraphPane(QWidget* parent = nullptr);

    void showCounts(qsizetype notes, qsizetype connections);
    // The whole header, and the part of it that fits.
    QString headerText() const;
    QString shownHeader() const;
    // Where the graph view draws.
    QWidget* canvas() const { return m_canvas; }
    void setCanvas(QWidget* canvas);
    // Puts an empty drawing area back, so the view that drew goes away.
    void clearCanvas();

private:
    ElidedLabel* m_header;
    QWidget* m_canvas;
};

} // namespace zorel::ui
