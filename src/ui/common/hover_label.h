#pragma once

#include <QLabel>
#include <QPointer>

namespace zorel::ui {

// The small label that names an icon button while the pointer rests on it: 10 px to the
// right of the button, vertically centred, above the sidebar, never hit by the pointer.
class HoverLabel {
public:
    static void showFor(QWidget* anchor, const QString& title);
    static void hideFor(QWidget* anchor);

private:
    static QLabel* label(QWidget* window);
};

} // namespace zorel::ui
