#pragma once

// Selecting and moving the cursor without a view: what `zorel-cli edit` does with arrow
// keys, and the gap cursor and select-all that the keymap binds. The view moves by visual
// lines itself; here a text block is one line unless a LineGeometry says otherwise.

#include "editor/commands/command.h"
#include "editor/commands/delete_commands.h"
#include "editor/commands/line_geometry.h"

namespace zorel::editor::commands {

// Whether a movement carries the selection's head alone (Shift held) or the whole cursor.
enum class SelectionChange { Move, Extend };

Command selectAll();

// One character (grapheme cluster) left or right, crossing into the next text block or
// onto an image or rule at a block's edge.
Command moveByCharacter(Direction direction, SelectionChange change);
// Into the text block before or after, at the same offset where it fits.
Command moveByTextblock(Direction direction, SelectionChange change);
// To the start or end of the visual line, of the text block, of the document.
Command moveToLineEdge(Direction direction, SelectionChange change, const LineGeometry& geometry);
Command moveToTextblockEdge(Direction direction, SelectionChange change);
Command moveToDocumentEdge(Direction direction, SelectionChange change);

// The arrow keys of the gap cursor: from the edge of a text block, or from a selected image
// or rule, onto the gap next to it where no text position exists. Vertical arrows count
// from the edge of the visual line.
enum class Arrow { Left, Right, Up, Down };
Command gapCursorArrow(Arrow arrow, const LineGeometry& geometry);

} // namespace zorel::editor::commands
