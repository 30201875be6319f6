#include "ui/palette/key_binding.h"

#include <QKeyEvent>

namespace zorel::ui::palette {

namespace {

int heldModifiers(Qt::KeyboardModifiers modifiers) {
    int held = 0;
    if (modifiers & Qt::ShiftModifier)
        held |= int(Modifier::Shift);
    if (modifiers & Qt::AltModifier)
        held |= int(Modifier::Option);
    // Qt reports Command as Control and Control as Meta on macOS.
    const bool command =
        isApplePlatform() ? modifiers & Qt::ControlModifier : modifiers & Qt::MetaModifier;
    const bool control =
        isApplePlatform() ? modifiers & Qt::MetaModifier : modifiers & Qt::ControlModifier;
    if (command)
        held |= int(Modifier::Command);
    if (control)
        held |= int(Modifier::Control);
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
    return {Qt::Key_K, int(isApplePlatform() ? Modifier::Command : Modifier::Control)};
}

} // namespace zorel::ui::palette
