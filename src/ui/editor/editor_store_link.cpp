#include "ui/editor/editor_store_link.h"

#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "editor/view/editor_view.h"
#include "store/note_names.h"
#include "store/vault_store.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/wiki_link_editing.h"
#include "ui/workspace/global_shortcuts.h"

namespace zorel::ui {

namespace {

// The note whose editor the state shows, if any: the active note while the editor view
// is the main view of an open vault.
std::optional<QString> shownNote(const store::VaultState& state) {
    if (!state.vaultPath || state.viewMode != store::ViewMode::Editor)
        return std::nullopt;
    return state.activeTab;
}

// What the status's hover text says: the error, and with several notes one line each.
QString failureText(const QList<SaveFailure>& failures) {
    if (failures.size() == 1)
        return failures.first().error;
    QStringList lines;
    for (const SaveFailure& failure : failures)
        lines.append(store::noteLabel(failure.path) + QStringLiteral(": ") + failure.error);
    return lines.join(u'\n');
}

} // namespace

EditorStoreLink::EditorStoreLink(EditorPane& pane, store::VaultStore& store, SaveFunction save,
                                 TimerSource& timers, host::QuitGuard& quitGuard)
    : QObject(&pane), m_pane(pane), m_store(store), m_autoSave(std::move(save), timers) {
    connect(&m_autoSave, &AutoSave::statusChanged, this, &EditorStoreLink::showStatus);
    showStatus();
    showEditor(shownNote(store.state()), store.state());
    m_subscription =
        store.subscribe([this](const store::VaultState& next, const store::VaultState& previous) {
            follow(next, previous);
        });
    m_beforeQuit = quitGuard.addBeforeQuit([this] { return writeBeforeQuit(); });
}

EditorStoreLink::~EditorStoreLink() = default;

editor::view::EditorView* EditorStoreLink::editor() const {
    return m_pane.editor();
}

void EditorStoreLink::follow(const store::VaultState& next, const store::VaultState& previous) {
    const std::optional<QString> shown = shownNote(next);
    if (shown != m_editorPath) {
        showEditor(shown, next);
        return;
    }
    if (!m_editorPath || next.tabContents.isSharedWith(previous.tabContents))
        return;
    const QString text = next.tabContents.value(*m_editorPath);
    if (text != previous.tabContents.value(*m_editorPath))
        takeOutsideChange(text);
}

void EditorStoreLink::showEditor(const std::optional<QString>& path,
                                 const store::VaultState& state) {
    // A discarded editor goes later; nothing it does from now on is saved.
    if (editor::view::EditorView* old = m_pane.editor())
        disconnect(old, nullptr, this, nullptr);
    m_editorPath = path;
    if (!path) {
        m_pane.setEditor(nullptr);
        return;
    }
    m_pane.showNote(*path, store::noteLabel(*path));
    // A change not yet on disk is newer than the store's text of the note.
    const std::optional<editor::Node> unsaved = m_autoSave.unsavedDocument(*path);
    const editor::Node doc =
        unsaved ? *unsaved : editor::format::readMarkdown(state.tabContents.value(*path));
    auto* view = new editor::view::EditorView(doc);
    // Cmd+B and Cmd+E typed in the note mean bold and code, not the sidebar and the view.
    view->setProperty(GlobalShortcuts::ownKeysProperty, QStringLiteral("be"));
    attachWikiLinkEditing(*view, m_store);
    const QString notePath = *path;
    connect(view, &editor::view::EditorView::documentChanged, this, [this, view, notePath] {
        if (m_store.state().activeTab)
            m_autoSave.noteChanged(notePath, view->state().doc());
    });
    m_pane.setEditor(view);
}

void EditorStoreLink::takeOutsideChange(const QString& text) {
    editor::view::EditorView* view = m_pane.editor();
    if (!view || m_autoSave.isWriting(*m_editorPath, text))
        return;
    if (editor::format::writeMarkdown(view->state().doc()) != text)
        view->replaceDocument(editor::format::readMarkdown(text));
}

QCoro::Task<QList<host::QuitFailure>> EditorStoreLink::writeBeforeQuit() {
    auto flushing = m_autoSave.flush();
    const QList<SaveFailure> failed = co_await flushing;
    QList<host::QuitFailure> named;
    for (const SaveFailure& failure : failed)
        named.append({store::noteLabel(failure.path), failure.error});
    co_return named;
}

void EditorStoreLink::showStatus() {
    m_pane.showSaveStatus(m_autoSave.status(), failureText(m_autoSave.failures()));
}

} // namespace zorel::ui
