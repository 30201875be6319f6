#pragma once

// The editor's key bindings: one ordered table of chords and commands.

#include "editor/commands/command.h"
#include "editor/commands/input_rules.h"
#include "editor/commands/key_chord.h"
#include "editor/commands/line_geometry.h"
#include "editor/model/history.h"

#include <functional>
#include <optional>
#include <vector>

namespace zorel::editor::commands {

// What some bindings need beyond the state; it must outlive the keymap.
struct KeymapContext {
    const History& history;
    const std::optional<InputRuleConversion>& lastInputRule;
    const LineGeometry& geometry;
    // Told of a conversion that Enter sets off, just before it is dispatched.
    std::function<void(int from, int to)> rememberInputRule;
};

struct KeyBinding {
    KeyChord chord;
    Command command;
};
using Keymap = std::vector<KeyBinding>;

// The bindings in the order they are tried: the link's Right-arrow exit, Mod-Alt-0, then
// feature by feature (image, underline, strike, ordered list, list keys, list item, italic,
// rule, history, heading, hard break, gap cursor, code block, inline code, bullet list,
// quote, bold), then the basic keys.
Keymap editorKeymap(const KeymapContext& context, Platform platform);

// Runs the chord's bindings in order until one applies; whether one did.
bool runKeymap(const Keymap& keymap, const KeyChord& chord, const EditorState& state,
               const Dispatch& dispatch);

// The movements the view makes itself with visual lines, headless: arrows by character and
// by text block, Home/End, document start and end, with Shift extending. None for a chord
// that is no movement.
std::optional<Command> movementFor(const KeyChord& chord, Platform platform,
                                   const LineGeometry& geometry);

} // namespace zorel::editor::commands
