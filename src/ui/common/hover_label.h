#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace zorel::ui {

// The small label that names an icon button while the pointer rests on it: 10 px to the
// right of the button, vertically centred, above the sidebar, never hit by the pointer.
// Where the window leaves no room on the right (a button at the window's right edge), it
// stands 10 px to the left instead; it never reaches beyond the window. Each window has one,
// made the first time a button in it is hovered.
class HoverLabel {
public:
    static constexpr int gap = 10;

    static void showFor(QWidget* anchor, const QString& title);
    // Hides the label if it names `anchor`. Makes no label where there is none, so it is safe
    // while the window is being taken down.
    static void hideFor(QWidget* anchor);
    // The window's label, or null before any button in it was hovered.
    static QLabel* of(QWidget* window);
};

} // namespace zorel::ui
