#pragma once

// Joins and deletes: what Backspace and Delete do once no feature has taken them.

#include "editor/commands/command.h"
#include "editor/commands/line_geometry.h"

namespace zorel::editor::commands {

enum class Direction { Backward, Forward };

// Deletes a non-empty selection.
Command deleteSelection();

// At the start of a text block: joins it with the block before (or lifts it out of its
// container when it is the first there). At the end of one: joins the block after into it.
Command joinBackward();
Command joinForward();

// At the start (end) of a text block, or at a gap cursor, next to a block that cannot hold
// the cursor (an image, a rule): selects that block.
Command selectNodeBackward();
Command selectNodeForward();

// Delete in an empty text block with something after it: the block goes.
Command deleteEmptyBlock();

// The ordinary effects inside text: one character (a whole grapheme cluster), one word, or
// up to the edge of the visual line.
Command deleteCharacter(Direction direction);
Command deleteWord(Direction direction);
Command deleteToLineEdge(Direction direction, const LineGeometry& geometry);

} // namespace zorel::editor::commands
