#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zorel::ui {

// A key press travels from the focused widget up to its window, passing an application
// event filter at every stop. Window-wide keys act once: at the press's first stop, and
// only for their own window. The widget of that stop, or null for any other event.
inline QWidget* firstStopOfKeyPress(QObject* watched, QEvent* event, const QWidget* window) {
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window)
        return nullptr;
    QWidget* focused = QApplication::focusWidget();
    const QWidget* first = focused ? focused : window;
    return widget == first ? widget : nullptr;
}

} // namespace zorel::ui
