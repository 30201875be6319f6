/*
 * A Transform that also tracks the selection and the pending (stored) marks it takes from an
 * EditorState. The selection is mapped lazily: m_selectionMappedSteps counts the steps it already
 * reflects, and selection() maps it through the rest. Each added step clears the stored marks, and
 * so does setSelection. Inserted text takes the stored marks, else the cursor's marks, else the
 * marks shared across the replaced range.
 */
#include "editor/model/transaction.h"

#include "editor/model/editor_state.h"

namespace zorel::editor {

Transaction::Transaction(const EditorState& state)
    : Transform(state.doc()), m_selectionBefore(state.selection()), m_selection(state.selection()),
      m_storedMarks(state.storedMarks()) {}

// Const, yet it updates the cached selection, mapping it only through the steps added since the
// last update.
const Selection& Transaction::selection() const {
    if (m_selectionMappedSteps < steps().size()) {
        m_selection = m_selection.map(doc(), mapping().slice(int(m_selectionMappedSteps)));
        m_selectionMappedSteps = steps().size();
    }
    return m_selection;
}

Transaction& Transaction::setSelection(const Selection& selection) {
    m_selection = selection;
    m_selectionMappedSteps = steps().size();
    m_selectionSet = true;
    // Pending marks belong to the cursor they were set at.
    m_storedMarks.reset();
    return *this;
}

Transaction& Transaction::setStoredMarks(std::optional<MarkSet> marks) {
    m_storedMarks = std::move(marks);
    m_storedMarksSet = true;
    return *this;
}

Transaction& Transaction::addStoredMark(const Mark& mark) {
    // Without stored marks, the mark is added to the marks at the selection's start.
    const MarkSet current = m_storedMarks ? *m_storedMarks : selection().resolvedFrom().marks();
    return setStoredMarks(addMarkToSet(current, mark));
}

Transaction& Transaction::removeStoredMark(MarkType type) {
    const MarkSet current = m_storedMarks ? *m_storedMarks : selection().resolvedFrom().marks();
    return setStoredMarks(removeMarkTypeFromSet(current, type));
}

Transaction& Transaction::ensureMarks(const MarkSet& marks) {
    const MarkSet current = m_storedMarks ? *m_storedMarks : selection().resolvedFrom().marks();
    // Stored marks are set only when they differ, so equal marks leave m_storedMarksSet as it is.
    if (current != marks)
        setStoredMarks(marks);
    return *this;
}

void Transaction::addStep(const StepPtr& step, const Node& doc) {
    selection(); // bring the selection up to date before the mapping grows
    Transform::addStep(step, doc);
    // Stored marks never outlive a document change.
    m_storedMarks.reset();
    m_storedMarksSet = false;
}

Transaction& Transaction::replaceSelection(const Slice& slice) {
    selection().replace(*this, slice);
    return *this;
}

Transaction& Transaction::replaceSelectionWith(const Node& node, InsertedMarks insertedMarks) {
    const Selection sel = selection();
    Node inserted = node;
    if (insertedMarks == InsertedMarks::FromSelection) {
        MarkSet marks;
        if (m_storedMarks)
            marks = *m_storedMarks;
        else if (sel.empty())
            marks = sel.resolvedFrom().marks();
        else
            marks = sel.resolvedFrom().marksAcross(sel.resolvedTo()).value_or(MarkSet());
        inserted = node.withMarks(marks);
    }
    sel.replaceWith(*this, inserted);
    return *this;
}

Transaction& Transaction::deleteSelection() {
    const Selection sel = selection();
    // The old selection's ends are read after the replace to find the deleted run's marks.
    // ensureMarks must follow the step, since adding a step clears stored marks.
    sel.replace(*this);
    if (sel.kind() == Selection::Kind::Text) {
        // Text typed where a deleted run was continues that run's marks.
        if (auto marks = sel.resolvedFrom().marksAcross(sel.resolvedTo()))
            ensureMarks(*marks);
    }
    return *this;
}

Transaction& Transaction::insertText(const QString& text) {
    if (text.isEmpty())
        return deleteSelection();
    return replaceSelectionWith(Node::text(text), InsertedMarks::FromSelection);
}

Transaction& Transaction::insertText(const QString& text, int from, int to) {
    if (text.isEmpty())
        return deleteRangeCovering(from, to), *this;
    MarkSet marks;
    if (m_storedMarks) {
        marks = *m_storedMarks;
    } else {
        const ResolvedPos rFrom = doc().resolve(from);
        marks =
            to == from ? rFrom.marks() : rFrom.marksAcross(doc().resolve(to)).value_or(MarkSet());
    }
    replaceRangeWith(from, to, Node::text(text, marks));
    // A selection that still spans content afterwards collapses near its end.
    if (!selection().empty())
        setSelection(Selection::near(doc().resolve(selection().to())));
    return *this;
}

} // namespace zorel::editor
