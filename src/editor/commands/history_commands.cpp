/*
 * Turns the history's undo and redo into commands: each asks the history for a transaction against
 * the current state and dispatches it, and reports false when the history gives none.
 */
#include "editor/commands/history_commands.h"

namespace zorel::editor::commands {

namespace {

// The history's undo or redo as a command.
using HistoryStep = std::optional<Transaction> (History::*)(const EditorState&) const;

Command replay(const History& history, HistoryStep step) {
    // The history is captured by reference, so it must outlive the command.
    return [&history, step](const EditorState& state, const Dispatch& dispatch) {
        auto tr = (history.*step)(state);
        if (!tr)
            return false;
        if (dispatch)
            dispatch(std::move(*tr));
        return true;
    };
}

} // namespace

Command undo(const History& history) {
    return replay(history, &History::undo);
}

Command redo(const History& history) {
    return replay(history, &History::redo);
}

} // namespace zorel::editor::commands
