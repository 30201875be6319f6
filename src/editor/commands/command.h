#pragma once

#include "editor/model/editor_state.h"

#include <functional>
#include <vector>

namespace zorel::editor::commands {

// Makes a command's change happen: the editor applies the transaction to its state.
using Dispatch = std::function<void(Transaction)>;

// An editing command. It looks at the state and, when it applies, hands its change to the
// dispatch and returns true. Called with an empty dispatch it changes nothing and only tells
// whether it would apply: that is how the toolbar asks "would this do anything here?".
using Command = std::function<bool(const EditorState& state, const Dispatch& dispatch)>;

// A command that tries each command in turn until one applies.
Command chain(std::vector<Command> commands);

// Whether the command would apply to the state, without changing anything.
inline bool canRun(const Command& command, const EditorState& state) {
    return command(state, Dispatch());
}

} // namespace zorel::editor::commands
