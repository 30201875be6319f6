#pragma once

#include <QString>
#include <Qt>

#include <optional>

namespace zorel::editor::commands {

// The platforms whose key conventions differ: on macOS the command key is Mod and Control is
// a key of its own; elsewhere Control is Mod.
enum class Platform { MacOS, Other };
Platform currentPlatform();

// A key press as the keymap sees it: a key name and the modifiers held, in Qt's terms (Qt
// reports the macOS command key as Control, which makes "Mod" Qt::ControlModifier on every
// platform, and the macOS control key as Meta).
//
// Key names: "Enter", "Backspace", "Delete", "Tab", "Escape", "Space", "ArrowLeft",
// "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "PageUp", "PageDown", or the
// character the key stands for, in lower case ("b", "2", "я", "8").
struct KeyChord {
    QString key;
    Qt::KeyboardModifiers modifiers;

    bool operator==(const KeyChord& other) const {
        return key == other.key && modifiers == other.modifiers;
    }
};

// Reads a chord written as data: modifiers joined by "-" before the key name, e.g. "Mod-b",
// "Mod-Alt-2", "Shift-Tab", "Mod-Я", "Ctrl-a". "Mod" is the command key on macOS and
// Control elsewhere; "Ctrl" is the control key (the same as Mod outside macOS). No value
// for text that names no key.
std::optional<KeyChord> parseChord(const QString& text, Platform platform = currentPlatform());

// The chord written back in the same notation, for messages and tests.
QString chordText(const KeyChord& chord, Platform platform = currentPlatform());

} // namespace zorel::editor::commands
