#pragma once

// Task items: a list item whose first paragraph starts with "[ ] ", "[x] " or "[X] " is a
// task to other tools. The text stays text; the editor shows its marker as a box.

#include "editor/commands/command.h"

namespace zorel::editor::commands {

enum class TaskState { NotATask, Open, Done };

// The marker a paragraph's text starts with; whether it is a task depends on where it stands
// (first in a list item), which taskStateAt checks.
TaskState taskMarkerOf(const Node& paragraph);

// The state of the text block that starts at `blockPos` (the position before it).
TaskState taskStateAt(const Node& doc, int blockPos);

// Ticks an open task or clears a done one: the character between its brackets becomes "x"
// or a space, as one change.
Command toggleTask(int blockPos);

} // namespace zorel::editor::commands
