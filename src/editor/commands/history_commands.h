#pragma once

#include "editor/commands/command.h"
#include "editor/model/history.h"

namespace zorel::editor::commands {

// Undo and redo against an editor's history; the dispatch must record what it applies in
// that same history (EditorSession does).
Command undo(const History& history);
Command redo(const History& history);

} // namespace zorel::editor::commands
