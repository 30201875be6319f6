#pragma once

#include "editor/commands/wiki_link_suggestion.h"
#include "store/vault_state.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QKeyEvent;

namespace zorel::editor::view {
class EditorView;
}
namespace zorel::store {
class VaultStore;
}

namespace zorel::ui {

class SuggestionPopup;

// The note names offered while a wiki link is typed after "[[": after every change of the
// editor's state it looks for an active suggestion, lists the matching notes in a popup under
// the typed text, and while the list shows takes Up, Down (both wrapping around), Enter
// (choose the highlighted note) and Escape. Escape or a press outside the popup ends the
// suggestion until the cursor leaves it or another "[[" begins one; with an empty list the
// popup is hidden and the keys are the editor's.
class WikiLinkSuggester : public QObject {
    Q_OBJECT
public:
    WikiLinkSuggester(editor::view::EditorView& editor, store::VaultStore& store);
    ~WikiLinkSuggester() override;

    const std::optional<editor::commands::SuggestionRange>& range() const { return m_range; }
    const QList<store::FileEntry>& notes() const { return m_notes; }
    int highlighted() const { return m_highlighted; }
    // Null until a list was first shown.
    SuggestionPopup* popup() const;
    bool isShown() const;

    // Chooses the note of a row: its link replaces the typed range.
    void choose(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    bool takeKey(QKeyEvent* event);
    void dismiss();
    void showList();
    void place();
    void markTypedRange();

    editor::view::EditorView& m_editor;
    store::VaultStore& m_store;
    std::optional<editor::commands::SuggestionRange> m_range;
    // The "[[" whose suggestion was ended by Escape or an outside press, moved along with
    // the changes of the document.
    std::optional<int> m_dismissedAt;
    QList<store::FileEntry> m_notes;
    int m_highlighted = 0;
    QPointer<SuggestionPopup> m_popup;
};

} // namespace zorel::ui
