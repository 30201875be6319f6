#include "editor/commands/editor_session.h"

namespace zorel::editor::commands {

EditorSession::EditorSession(const Node& doc, HistoryClock clock)
    : m_clock(std::move(clock)), m_state(EditorState::create(doc)), m_history(m_clock) {}

void EditorSession::apply(Transaction tr) {
    const EditorState before = m_state;
    auto applied = m_state.applyTransaction(std::move(tr));
    m_history.record(applied.transaction);
    m_state = std::move(applied.state);
    if (m_listener)
        m_listener(applied.transaction, before);
}

Dispatch EditorSession::dispatcher() {
    return [this](Transaction tr) { apply(std::move(tr)); };
}

bool EditorSession::run(const Command& command) {
    return command(m_state, dispatcher());
}

void EditorSession::resetDocument(const Node& doc) {
    m_state = EditorState::create(doc);
    m_history = History(m_clock);
}

bool EditorSession::handleKey(const KeyChord&) {
    return false;
}

void EditorSession::typeText(const QString& text) {
    Transaction tr = m_state.tr();
    tr.insertText(text);
    apply(std::move(tr));
}

bool EditorSession::undo() {
    auto tr = m_history.undo(m_state);
    if (!tr)
        return false;
    apply(std::move(*tr));
    return true;
}

bool EditorSession::redo() {
    auto tr = m_history.redo(m_state);
    if (!tr)
        return false;
    apply(std::move(*tr));
    return true;
}

ClipboardContent EditorSession::copySelection() const {
    const Selection& selection = m_state.selection();
    return {QString(),
            m_state.doc().textBetween(selection.from(), selection.to(), QStringLiteral("\n\n"),
                                      QStringLiteral("\n")),
            std::nullopt};
}

void EditorSession::paste(const ClipboardContent& content) {
    typeText(content.text);
}

} // namespace zorel::editor::commands
