#pragma once

// Commands on bullet and ordered lists and their items.

#include "editor/commands/command.h"

namespace zorel::editor::commands {

// Inside a list of the type: lifts the selected items out. Inside a list of the other type:
// that list takes the type (its attributes back to their defaults). Otherwise: wraps the
// selected blocks in a new list of the type. A list of the type directly before or after is
// joined with the result.
Command toggleList(NodeType listType);

// Enter in a list item: splits the item at the cursor (also from inside a code block of the
// item). An empty last block of an item is not split: the last item of a sublist moves up
// into the outer list; otherwise the command does not apply.
Command splitListItem();

// Tab: the selected items become the last items of a sublist of the item before them.
Command sinkListItem();
// Shift+Tab: the selected items move one level up, out of the list at the top level.
Command liftListItem();

// Backspace at the start of a text block in an item: merges the item into the one before
// it (when that one has no sublist), otherwise lifts it. At the start of a block right after
// a list, the block joins the list's last item.
Command backspaceInList();
// Delete at the end of an item: joins the next item into this one.
Command deleteInList();

} // namespace zorel::editor::commands
