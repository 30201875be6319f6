#pragma once

// Small questions about a state that many commands ask.

#include "editor/commands/command.h"

#include <optional>

namespace zorel::editor::commands {

// The cursor of a collapsed text selection.
inline std::optional<ResolvedPos> textCursor(const EditorState& state) {
    return state.selection().cursorPos();
}

// The cursor when it stands at the start (or, with End, at the end) of its text block.
enum class BlockEdge { Start, End };
std::optional<ResolvedPos> cursorAtBlockEdge(const EditorState& state, BlockEdge edge);

// Hands a transaction that changed something to the dispatch; true when there was a change
// (of the document, the selection or the pending marks) to hand over.
bool dispatchIfChanged(Transaction& tr, const Dispatch& dispatch);

// The nearest ancestor depth of the position whose node has the type; none when there is none.
std::optional<int> ancestorDepth(const ResolvedPos& pos, NodeType type);

// The range of one block: the node that holds the position, as a range in its own parent.
NodeRange rangeOfBlock(const ResolvedPos& inside);

// Marks the next typed text should get at the selection: the pending marks, or those at
// the cursor (or across a selected range).
MarkSet marksForTyping(const EditorState& state);

} // namespace zorel::editor::commands
