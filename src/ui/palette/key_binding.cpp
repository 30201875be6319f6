#include "ui/palette/key_binding.h"

#include <QKeyEvent>

namespace zorel::ui::palette {

namespace {

int heldModifiers(Qt::KeyboardModifiers modifiers) {
    int held = 0;
    if (modifiers & Qt::ShiftModifier)
        held |= int(Modifier::shift);
    if (modifiers & Qt::AltModifier)
        held |= int(Modifier::option);
    // Qt reports Command as Control and Control as Meta on macOS.
    const bool command =
        isApplePlatform() ? modifiers & Qt::ControlModifier : modifiers & Qt::MetaModifier;
    const bool control =
        isApplePlatform() ? modifiers & Qt::MetaModifier : modifiers & Qt::ControlModifier;
    if (command)
        held |= int(Modifier::command);
    if (control)
        held |= int(Modifier::control);
    return held;
}

} // namespace

bool KeyBinding::matches(int pressedKey, Qt::KeyboardModifiers pressedModifiers) const {
    // Letter keys arrive as their upper-case key code whatever the case typed, so comparing
    // codes ignores case.
    return pressedKey == key && heldModifiers(pressedModifiers) == modifiers;
}

bool KeyBinding::matches(const QKeyEvent& event) const {
    return matches(event.key(), event.modifiers());
}

KeyBinding paletteToggleBinding() {
    return {Qt::Key_K, int(isApplePlatform() ? Modifier::command : Modifier::control)};
}

} // namespace zorel::ui::palette
