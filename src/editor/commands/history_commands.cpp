#include "editor/commands/history_commands.h"

namespace zorel::editor::commands {

namespace {

Command replay(const History& history, bool forward) {
    return [&history, forward](const EditorState& state, const Dispatch& dispatch) {
        auto tr = forward ? history.redo(state) : history.undo(state);
        if (!tr)
            return false;
        if (dispatch)
            dispatch(std::move(*tr));
        return true;
    };
}

} // namespace

Command undo(const History& history) {
    return replay(history, false);
}

Command redo(const History& history) {
    return replay(history, true);
}

} // namespace zorel::editor::commands
