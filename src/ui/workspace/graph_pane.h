#pragma once

#include <QWidget>

class QLabel;

namespace zorel::ui {

// The full "Knowledge Graph" pane: a header with the counts above the drawing area.
class GraphPane : public QWidget {
    Q_OBJECT
public:
    explicit GraphPane(QWidget* parent = nullptr);

    void showCounts(qsizetype notes, qsizetype connections);
    QString headerText() const;
    // Where the graph view draws.
    QWidget* canvas() const { return m_canvas; }
    void setCanvas(QWidget* canvas);
    // Puts an empty drawing area back, so the view that drew goes away.
    void clearCanvas();

private:
    QLabel* m_header;
    QWidget* m_canvas;
};

} // namespace zorel::ui
