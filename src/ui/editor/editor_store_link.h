#pragma once

#include "host/quit_guard.h"
#include "store/state_container.h"
#include "ui/editor/auto_save.h"

#include <QObject>
#include <QPointer>

namespace zorel::editor::view {
class EditorView;
}
namespace zorel::store {
class VaultStore;
}

namespace zorel::ui {

class EditorPane;

// Ties the editor column to the store. While a note is active and the editor view is shown,
// the pane holds one editor for that note, made anew whenever the active note changes or
// the view is shown again, from the note's text as the store has it or, while a change of
// the note is not yet on disk, from that unsaved document, so that nothing typed is lost.
// Every change of the document goes to the auto-save, which outlives the editor. When the
// note's stored text changes from outside while its editor is open, the editor starts
// again from that text; the store taking the text of one of the auto-save's own writes is
// not such a change. Before the application quits, every waiting save is written.
class EditorStoreLink : public QObject {
    Q_OBJECT
public:
    EditorStoreLink(EditorPane& pane, store::VaultStore& store, SaveFunction save,
                    TimerSource& timers, host::QuitGuard& quitGuard);
    ~EditorStoreLink() override;

    AutoSave& autoSave() { return m_autoSave; }
    editor::view::EditorView* editor() const;

private:
    void follow(const store::VaultState& next, const store::VaultState& previous);
    void showEditor(const std::optional<QString>& path, const store::VaultState& state);
    void takeOutsideChange(const QString& text);
    void showStatus();
    QCoro::Task<QList<host::QuitFailure>> writeBeforeQuit();

    EditorPane& m_pane;
    store::VaultStore& m_store;
    AutoSave m_autoSave;
    std::optional<QString> m_editorPath;
    store::Subscription m_subscription;
    host::BeforeQuitRegistration m_beforeQuit;
};

} // namespace zorel::ui
