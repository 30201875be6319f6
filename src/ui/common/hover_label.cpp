/*
 * Keeps one shared hover label per top-level window as a direct child named "hover-label", made on
 * first use, placed beside whichever button last asked for it and hidden only by that same button.
 */
#include "ui/common/hover_label.h"

#include "ui/theme/theme.h"

#include <QLabel>
#include <QPointer>

namespace zorel::ui {

namespace {

// The label, and the button it names now.
class WindowHoverLabel : public QLabel {
public:
    explicit WindowHoverLabel(QWidget* window) : QLabel(window) {
        setObjectName(QStringLiteral("hover-label"));
        theme::setStyleClass(this, {QStringLiteral("hover-label")});
        setTextFormat(Qt::PlainText);
        // The pointer passes through the label to the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    QPointer<QWidget> anchor;
};

WindowHoverLabel* existingLabel(QWidget* window) {
    // The cast rejects any other direct child label carrying the same object name.
    return dynamic_cast<WindowHoverLabel*>(
        window->findChild<QLabel*>(QStringLiteral("hover-label"), Qt::FindDirectChildrenOnly));
}

// Right of the anchor when it fits, else left of it; then pushed inside the window.
QPoint placement(const QRect& anchor, const QSize& label, const QSize& window) {
    // An anchor spanning x 0 to 31 puts the label at x 42; in a 300 px window an 80 px label fits
    // there, while an anchor spanning 248 to 279 sends it left, to x 158.
    int left = anchor.right() + 1 + HoverLabel::gap;
    if (left + label.width() > window.width())
        left = anchor.left() - HoverLabel::gap - label.width();
    const int top = anchor.top() + (anchor.height() - label.height()) / 2;
    const int maxLeft = qMax(0, window.width() - label.width());
    const int maxTop = qMax(0, window.height() - label.height());
    return {qBound(0, left, maxLeft), qBound(0, top, maxTop)};
}

} // namespace

QLabel* HoverLabel::of(QWidget* window) {
    return existingLabel(window);
}

void HoverLabel::showFor(QWidget* anchor, const QString& title) {
    QWidget* window = anchor->window();
    WindowHoverLabel* hover = existingLabel(window);
    if (!hover)
        hover = new WindowHoverLabel(window);
    hover->setText(title);
    // Sized to the new text first, since placement reads its size.
    hover->adjustSize();
    const QRect anchorRect(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
    hover->move(placement(anchorRect, hover->size(), window->size()));
    hover->anchor = anchor;
    hover->raise();
    hover->show();
}

void HoverLabel::hideFor(QWidget* anchor) {
    WindowHoverLabel* hover = existingLabel(anchor->window());
    if (hover && hover->anchor == anchor)
        hover->hide();
}

} // namespace zorel::ui
