#pragma once

// Commands on text blocks: block types and headings, code blocks, hard breaks and the basic
// ways Enter splits or leaves a block.

#include "editor/commands/command.h"

namespace zorel::editor::commands {

// Gives every text block of the selection that can take it the type and attributes.
Command setBlockType(NodeType type, const Attrs& attrs = {});
// Cmd+Alt+0: the blocks of the selection become paragraphs.
Command setParagraph();

// When every block of the selection is a heading of the level they become paragraphs,
// otherwise headings of the level. A block that cannot be a heading where it stands (the
// first paragraph of a list item) is first lifted out of its lists and quotes.
Command toggleHeading(int level);

// A code block becomes a paragraph; other text blocks become code blocks.
Command toggleCodeBlock();

// In a code block: a new paragraph after it takes the cursor.
Command exitCodeBlock();
// Enter at the very end of a code block whose text ends in two line feeds: drops them and
// leaves the block.
Command exitCodeBlockAfterBlankLines();
// Down arrow at the very end of a code block: into the block after it, or into a new
// paragraph when nothing follows.
Command exitCodeBlockDownward();
// Backspace in an empty code block, or at the very start of one that begins the document.
Command codeBlockToParagraph();
// Enter in a code block: a line feed.
Command newlineInCode();

// Outside code blocks: a hard break; the marks at the cursor other than a link go on to
// the text typed next.
Command insertHardBreak();

// Enter with a block (an image, a rule) selected or at a gap cursor: an empty paragraph next
// to it takes the cursor.
Command createParagraphNear();
// Enter in an empty text block inside a list or quote: it is lifted out.
Command liftEmptyBlock();
// Enter: splits the text block at the cursor after deleting the selection. The marks at
// the cursor other than a link continue in the new block, unless the split is at its start.
Command splitBlockKeepingMarks();
// Backspace at the start of an empty first text block that is not a paragraph.
Command clearToParagraph();

} // namespace zorel::editor::commands
