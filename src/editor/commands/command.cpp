/*
 * Runs the commands in order with the same state and dispatch, stopping at the first that applies;
 * an empty list never applies.
 */
#include "editor/commands/command.h"

namespace zorel::editor::commands {

Command chain(std::vector<Command> commands) {
    return [commands = std::move(commands)](const EditorState& state, const Dispatch& dispatch) {
        for (const Command& command : commands)
            if (command(state, dispatch))
                return true;
        return false;
    };
}

} // namespace zorel::editor::commands
