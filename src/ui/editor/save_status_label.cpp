/*
 * Label for the save state: showStatus sets the text, tooltip and style states, the style sheet
 * answers with a new palette, and changeEvent eases the painted colour toward it.
 */
#include "ui/editor/save_status_label.h"

#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QEvent>
#include <QPainter>

namespace zorel::ui {

namespace {

QString statusText(SaveStatus status) {
    switch (status) {
    case SaveStatus::Saving:
        return QStringLiteral("Saving…");
    case SaveStatus::NotSaved:
        return QStringLiteral("Not saved");
    case SaveStatus::Saved:
        // Saved leaves the switch, so it shares the fallback text.
        break;
    }
    return QStringLiteral("Saved");
}

} // namespace

SaveStatusLabel::SaveStatusLabel(QWidget* parent)
    : QLabel(statusText(SaveStatus::Saved), parent),
      m_color(theme::color::tx3, transitionMs, this) {
    theme::setStyleClass(this, {QStringLiteral("save-status")});
    setTextFormat(Qt::PlainText);
    connect(&m_color, &ColorTransition::changed, this, qOverload<>(&QWidget::update));
}

void SaveStatusLabel::showStatus(SaveStatus status, const QString& failure) {
    m_status = status;
    setText(statusText(status));
    // The failure shows only while not saved; every other state clears any earlier tooltip.
    setToolTip(status == SaveStatus::NotSaved ? failure : QString());
    theme::setState(this, "saving", status == SaveStatus::Saving);
    theme::setState(this, "not-saved", status == SaveStatus::NotSaved);
}

QColor SaveStatusLabel::targetColor() const {
    return palette().color(QPalette::WindowText);
}

void SaveStatusLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The style sheet sets the palette for each state; the label eases to its colour.
    if (event->type() == QEvent::PaletteChange) {
        // A hidden label jumps, so it never animates from an old colour when it is shown.
        if (isVisible())
            m_color.setTarget(targetColor());
        else
            m_color.jumpTo(targetColor());
    }
}

void SaveStatusLabel::paintEvent(QPaintEvent*) {
    // Paints the text itself so that the eased colour, not the palette's, is used.
    QPainter painter(this);
    painter.setPen(m_color.current());
    painter.setFont(font());
    painter.drawText(contentsRect(), int(alignment()), text());
}

} // namespace zorel::ui
