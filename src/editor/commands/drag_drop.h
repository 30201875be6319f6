#pragma once

// Drag and drop inside the document and from outside, as commands the view calls on a drop.

#include "editor/commands/clipboard.h"

namespace zorel::editor::commands {

// Moves the selected content (text, or a selected image or rule) to the drop position, a
// position of the current document: it is deleted, then inserted where the drop position
// lands after the deletion, and selected there. Dropping inside the selection does nothing.
Command moveSelectionTo(int dropPos);

// Inserts content dropped from outside at the position, read as a paste would read it.
Command dropAt(const ClipboardContent& content, int pos);

} // namespace zorel::editor::commands
