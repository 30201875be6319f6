#pragma once

#include <Qt>

class QKeyEvent;

namespace zorel::ui::palette {

// The modifiers as the user names them. Qt calls the Command key "Control" on macOS and the
// Control key "Meta" there; these names hide that.
enum class Modifier { None = 0, Shift = 1, Command = 2, Option = 4, Control = 8 };

// A key and the modifiers that must be held with it, no more and no fewer (Caps Lock and
// the keypad flag do not count).
struct KeyBinding {
    Qt::Key key;
    int modifiers = 0; // Modifier flags

    bool matches(int pressedKey, Qt::KeyboardModifiers pressedModifiers) const;
    bool matches(const QKeyEvent& event) const;
};

// Cmd+K on a Mac, Control+K elsewhere.
KeyBinding paletteToggleBinding();

// Whether this build runs on Apple's systems, where the primary modifier is Command.
constexpr bool isApplePlatform() {
#if defined(Q_OS_DARWIN)
    return true;
#else
    return false;
#endif
}

} // namespace zorel::ui::palette
