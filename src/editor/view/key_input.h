#pragma once

#include "editor/commands/key_chord.h"

#include <vector>

class QKeyEvent;

namespace zorel::editor::view {

// The chords a key press may stand for, best first, as the keymap names keys: the named keys
// by name, any other key by the character it types (lower case), or, when modifiers hide
// that character, by the letter or digit on the key; a shifted punctuation key also as its
// unshifted key with Shift ("Mod-Shift-8" for Control+Shift+8 typing "*").
std::vector<commands::KeyChord> chordsFromEvent(const QKeyEvent& event);

// Whether a key press types its text: printable text without the command or control key.
bool typesText(const QKeyEvent& event);

} // namespace zorel::editor::view
