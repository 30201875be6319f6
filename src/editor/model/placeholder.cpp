/*
 * Returns a decoration for each empty top-level textblock whose range holds the selection anchor,
 * giving its range, whether the document is empty and whether the placeholder shows.
 */
#include "editor/model/placeholder.h"

namespace zorel::editor {

std::vector<PlaceholderDecoration> placeholderDecorations(const EditorState& state) {
    std::vector<PlaceholderDecoration> result;
    const Node& doc = state.doc();
    const int anchor = state.selection().anchor();
    std::optional<bool> editorEmpty;
    int pos = 0;
    for (int i = 0; i < doc.childCount(); ++i) {
        const Node& block = doc.child(i);
        const int end = pos + block.nodeSize();
        // Both ends are inclusive, so an anchor on the boundary between two empty blocks matches
        // both.
        if (anchor >= pos && anchor <= end && block.isTextblock() && block.content().size() == 0) {
            // Checked only once, and only when some block qualifies.
            if (!editorEmpty)
                editorEmpty = isEmptyDocument(doc);
            // Shown only for a first-child paragraph in an empty document.
            const bool visible = *editorEmpty && i == 0 && block.type() == NodeType::Paragraph;
            result.push_back({pos, end, *editorEmpty, visible});
        }
        pos = end;
    }
    return result;
}

} // namespace zorel::editor
