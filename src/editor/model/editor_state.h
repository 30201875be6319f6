#pragma once

#include "editor/model/node.h"
#include "editor/model/selection.h"
#include "editor/model/transaction.h"

#include <optional>

namespace zorel::editor {

// The editor's state at one moment: document, selection and pending marks. Immutable; a
// transaction makes the next state.
class EditorState {
public:
    // The selection defaults to the first cursor position of the document. The document is
    // taken as loaded; invariants it breaks are mended by the first transaction.
    static EditorState create(const Node& doc, std::optional<Selection> selection = std::nullopt,
                              std::optional<MarkSet> storedMarks = std::nullopt);

    const Node& doc() const { return m_doc; }
    const Selection& selection() const { return m_selection; }
    const std::optional<MarkSet>& storedMarks() const { return m_storedMarks; }

    Transaction tr() const { return Transaction(*this); }

    // Applies the transaction after completing it so that the result keeps the document's
    // invariants; the completed transaction is what the history records.
    struct Applied;
    Applied applyTransaction(Transaction tr) const;
    EditorState apply(Transaction tr) const;

private:
    EditorState(Node doc, Selection selection, std::optional<MarkSet> storedMarks)
        : m_doc(std::move(doc)), m_selection(std::move(selection)),
          m_storedMarks(std::move(storedMarks)) {}

    Node m_doc;
    Selection m_selection;
    std::optional<MarkSet> m_storedMarks;
};

struct EditorState::Applied {
    EditorState state;
    Transaction transaction;
};

// Whether the document holds no text, no image and no rule anywhere.
bool isEmptyDocument(const Node& doc);

// The invariants every transaction ends with; exposed for the tests that pin them down.
void enforceInvariants(Transaction& tr, const EditorState& before);

} // namespace zorel::editor
