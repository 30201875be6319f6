#pragma once

#include "editor/model/selection.h"
#include "editor/model/transform.h"

#include <optional>

namespace zorel::editor {

class EditorState;

// How the undo history should treat a transaction.
enum class HistoryRole { Record, Skip, Undo, Redo };

// The marks an inline node inserted over the selection takes.
enum class InsertedMarks { FromSelection, None };

// A change of the editor state: steps on the document plus the selection and the pending
// marks. Unless set explicitly, the selection follows the steps.
class Transaction : public Transform {
public:
    explicit Transaction(const EditorState& state);

    const Selection& selection() const;
    Transaction& setSelection(const Selection& selection);
    bool selectionSet() const { return m_selectionSet; }
    const Selection& selectionBefore() const { return m_selectionBefore; }

    // Marks for the text typed next; none means "take the marks at the cursor".
    const std::optional<MarkSet>& storedMarks() const { return m_storedMarks; }
    Transaction& setStoredMarks(std::optional<MarkSet> marks);
    Transaction& addStoredMark(const Mark& mark);
    Transaction& removeStoredMark(MarkType type);
    // Makes `marks` pending unless they are already the marks at the cursor.
    Transaction& ensureMarks(const MarkSet& marks);
    bool storedMarksSet() const { return m_storedMarksSet; }

    Transaction& replaceSelection(const Slice& slice);
    Transaction& replaceSelectionWith(const Node& node,
                                      InsertedMarks marks = InsertedMarks::FromSelection);
    Transaction& deleteSelection();
    // Types text over the selection with the pending marks, or those at the cursor.
    Transaction& insertText(const QString& text);
    Transaction& insertText(const QString& text, int from, int to);

    HistoryRole historyRole() const { return m_historyRole; }
    Transaction& setHistoryRole(HistoryRole role) {
        m_historyRole = role;
        return *this;
    }

protected:
    void addStep(const StepPtr& step, const Node& doc) override;

private:
    Selection m_selectionBefore;
    mutable Selection m_selection;
    mutable size_t m_selectionMappedSteps = 0;
    bool m_selectionSet = false;
    std::optional<MarkSet> m_storedMarks;
    bool m_storedMarksSet = false;
    HistoryRole m_historyRole = HistoryRole::Record;
};

} // namespace zorel::editor
