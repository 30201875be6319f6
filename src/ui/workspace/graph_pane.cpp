/*
 * Builds the graph view's frame: a header label given a long and a short form, and a canvas slot
 * that a graph view can replace. setCanvas swaps the canvas in the layout and leaves the old one
 * to be deleted later through the event loop.
 */
#include "ui/workspace/graph_pane.h"

#include "ui/common/elided_label.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorel::ui {

GraphPane::GraphPane(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    theme::setStyleClass(this, {QStringLiteral("graph-shell")});

    auto* topbar = new QWidget(this);
    topbar->setAttribute(Qt::WA_StyledBackground);
    theme::setStyleClass(topbar, {QStringLiteral("graph-topbar")});
    topbar->setFixedHeight(44);
    auto* row = new QHBoxLayout(topbar);
    row->setContentsMargins(20, 0, 20, 1);
    m_header = new ElidedLabel(Qt::ElideRight, topbar);
    m_header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_header);

    m_canvas = new QWidget(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topbar);
    column->addWidget(m_canvas, 1);
    theme::setStyleClass(m_canvas, {QStringLiteral("graph-canvas")});
    // Fills the header before any graph arrives: "Knowledge Graph — 0 notes, 0 connections".
    showCounts(0, 0);
}

namespace {

QString counted(qsizetype count, const char* one, const char* many) {
    // The singular is used only for exactly one: "1 note", "0 notes", "3 connections".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

// Where the header is too narrow, the counts go before the title is cut.
void GraphPane::showCounts(qsizetype notes, qsizetype connections) {
    const QString title = QStringLiteral("Knowledge Graph");
    m_header->setForms({title + QStringLiteral(" — ") + counted(notes, "note", "notes") +
                            QStringLiteral(", ") +
                            counted(connections, "connection", "connections"),
                        title});
}

QString GraphPane::headerText() const {
    return m_header->fullText();
}

QString GraphPane::shownHeader() const {
    return m_header->text();
}

void GraphPane::setCanvas(QWidget* canvas) {
    // The class is set before the swap so that the new area is styled like the one it replaces.
    theme::setStyleClass(canvas, {QStringLiteral("graph-canvas")});
    layout()->replaceWidget(m_canvas, canvas);
    // The old area may be the one whose click asked for this, so it goes once that is done.
    m_canvas->hide();
    m_canvas->deleteLater();
    m_canvas = canvas;
}

void GraphPane::clearCanvas() {
    // The empty area is parented to the pane and passes through setCanvas like any other canvas.
    setCanvas(new QWidget(this));
}

} // namespace zorel::ui
