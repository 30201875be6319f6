#include "ui/common/elided_label.h"

#include <QEvent>
#include <QFontMetricsF>

#include <cmath>

namespace zorel::ui {

namespace {

// What the label adds around its text: padding, border and margins from the style sheet.
int frameExtra(const QLabel& label) {
    return label.width() - label.contentsRect().width() + 2 * label.margin();
}

// Rounded up: a text whose width rounds down would be measured as fitting and then clipped.
int textWidth(const QLabel& label, const QString& text) {
    return int(std::ceil(QFontMetricsF(label.font()).horizontalAdvance(text)));
}

} // namespace

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent), m_forms{QString()}, m_mode(mode) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // A framed label (a border in the style sheet) would otherwise indent its text by half
    // an "x" that no measure here counts, and clip the text's end.
    setIndent(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ElidedLabel::ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent)
    : ElidedLabel(mode, parent) {
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
    setForms({text});
}

void ElidedLabel::setForms(const QStringList& forms) {
    m_forms = forms.isEmpty() ? QStringList{QString()} : forms;
    updateGeometry();
    refresh();
}

QSize ElidedLabel::sizeHint() const {
    ensurePolished();
    const QSize natural = QLabel::sizeHint();
    return {textWidth(*this, fullText()) + frameExtra(*this), natural.height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    ensurePolished();
    return {textWidth(*this, QStringLiteral("…")) + frameExtra(*this),
            QLabel::minimumSizeHint().height()};
}

int ElidedLabel::textRoom() const {
    return contentsRect().width() - 2 * margin();
}

void ElidedLabel::refresh() {
    const int room = textRoom();
    QString shown;
    for (const QString& form : m_forms) {
        if (textWidth(*this, form) <= room) {
            shown = form;
            break;
        }
    }
    if (shown.isNull())
        shown = fontMetrics().elidedText(m_forms.last(), m_mode, room);
    if (shown != text())
        QLabel::setText(shown);
    // The whole text stays one hover away when it does not show.
    setToolTip(shown == fullText() ? QString() : fullText());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        refresh();
    }
}

} // namespace zorel::ui
