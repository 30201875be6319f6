#include "ui/editor/note_title.h"

#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace zorel::ui {

namespace {

constexpr double lineHeight = 1.2;

// Lays the text out in lines no wider than `width`, each `lineHeight` times the font size
// high; the height of all lines.
double layOut(QTextLayout& layout, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double step = lineHeight * layout.font().pixelSize();
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Centred in its line box, as a browser sets a line height.
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
    }
    layout.endLayout();
    return std::max(y, step);
}

} // namespace

NoteTitle::NoteTitle(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    // The style sheet sets the type.
    theme::setStyleClass(this, {QStringLiteral("note-title")});
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void NoteTitle::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

int NoteTitle::textHeight(int width) const {
    ensurePolished();
    QTextLayout layout(m_text, font());
    return int(std::ceil(layOut(layout, std::max(1, width))));
}

int NoteTitle::heightForWidth(int width) const {
    return textHeight(width) + lineGap + 1 + spaceBelow;
}

QSize NoteTitle::sizeHint() const {
    ensurePolished();
    const int width = fontMetrics().horizontalAdvance(m_text);
    return {width, heightForWidth(width)};
}

void NoteTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QTextLayout layout(m_text, font());
    const int textBottom = int(std::ceil(layOut(layout, width())));
    painter.setPen(theme::color::tx1);
    layout.draw(&painter, QPointF(0, 0));
    painter.fillRect(QRect(0, textBottom + lineGap, width(), 1), theme::color::border);
}

} // namespace zorel::ui
