#include "editor/model/editor_state.h"

namespace zorel::editor {

namespace {

bool coversWholeDocument(const Selection& selection) {
    const Node& doc = selection.doc();
    // A cursor in an empty document covers nothing: making its block a heading is no clearing.
    return selection.kind() == Selection::Kind::All ||
           (!selection.empty() && selection.from() <= Selection::atStart(doc).from() &&
            selection.to() >= Selection::atEnd(doc).to());
}

} // namespace

bool isEmptyDocument(const Node& doc) {
    bool empty = true;
    doc.descendants([&](const Node& node, int, const Node*, int) {
        if (node.isText() || node.type() == NodeType::Image ||
            node.type() == NodeType::HorizontalRule || node.type() == NodeType::InlineSource)
            empty = false;
        return empty;
    });
    return empty;
}

EditorState EditorState::create(const Node& doc, std::optional<Selection> selection,
                                std::optional<MarkSet> storedMarks) {
    Selection initial = selection ? *selection : Selection::atStart(doc);
    return EditorState(doc, initial, std::move(storedMarks));
}

void enforceInvariants(Transaction& tr, const EditorState& before) {
    // Clearing everything that was selected resets every block type as well.
    if (tr.docChanged() && coversWholeDocument(before.selection()) && isEmptyDocument(tr.doc()) &&
        !(tr.doc().childCount() == 1 && tr.doc().firstChild().type() == NodeType::Paragraph &&
          tr.doc().firstChild().childCount() == 0)) {
        tr.replaceWith(0, tr.doc().content().size(),
                       Fragment::from(Node::create(NodeType::Paragraph)));
        tr.setSelection(Selection::cursor(tr.doc(), 1));
    }
    // The document always ends with a paragraph, so there is somewhere to type after a
    // final list, code block or image.
    if (tr.doc().lastChild().type() != NodeType::Paragraph)
        tr.insert(tr.doc().content().size(), Fragment::from(Node::create(NodeType::Paragraph)));
}

EditorState::Applied EditorState::applyTransaction(Transaction tr) const {
    const bool userChangedDoc = tr.docChanged();
    const std::optional<MarkSet> storedMarks = tr.storedMarks();
    enforceInvariants(tr, *this);
    // A change made only to restore the invariants is not something the user can undo.
    if (!userChangedDoc && tr.docChanged() && tr.historyRole() == HistoryRole::Record)
        tr.setHistoryRole(HistoryRole::Skip);
    // Pending marks the change asked for survive the steps the invariants added.
    if (storedMarks && !tr.storedMarks())
        tr.setStoredMarks(storedMarks);
    const Selection& selection = tr.selection();
    std::optional<MarkSet> marks;
    if (selection.cursorPos())
        marks = tr.storedMarks();
    EditorState next(tr.doc(), selection, marks);
    return Applied{std::move(next), std::move(tr)};
}

EditorState EditorState::apply(Transaction tr) const {
    return applyTransaction(std::move(tr)).state;
}

} // namespace zorel::editor
