#include "ui/common/hover_label.h"

#include "ui/theme/theme.h"

namespace zorel::ui {

QLabel* HoverLabel::label(QWidget* window) {
    auto* existing =
        window->findChild<QLabel*>(QStringLiteral("hover-label"), Qt::FindDirectChildrenOnly);
    if (existing)
        return existing;
    auto* created = new QLabel(window);
    created->setObjectName(QStringLiteral("hover-label"));
    theme::setStyleClass(created, {QStringLiteral("hover-label")});
    created->setAttribute(Qt::WA_TransparentForMouseEvents);
    created->hide();
    return created;
}

void HoverLabel::showFor(QWidget* anchor, const QString& title) {
    QWidget* window = anchor->window();
    QLabel* hover = label(window);
    hover->setText(title);
    hover->adjustSize();
    const QPoint right = anchor->mapTo(window, QPoint(anchor->width(), anchor->height() / 2));
    hover->move(right.x() + 10, right.y() - hover->height() / 2);
    hover->setProperty("anchor", QVariant::fromValue(static_cast<QObject*>(anchor)));
    hover->raise();
    hover->show();
}

void HoverLabel::hideFor(QWidget* anchor) {
    QLabel* hover = label(anchor->window());
    if (hover->property("anchor").value<QObject*>() == anchor)
        hover->hide();
}

} // namespace zorel::ui
