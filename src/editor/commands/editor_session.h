#pragma once

#include "editor/commands/command.h"
#include "editor/commands/key_chord.h"
#include "editor/model/editor_state.h"
#include "editor/model/history.h"

#include <QString>

#include <functional>
#include <optional>

namespace zorel::editor::commands {

// What the clipboard holds, in the forms the editor reads and writes.
struct ClipboardContent {
    QString html; // empty when there is no HTML form
    QString text;
    // The language a code editor put on the clipboard with its text, if any.
    std::optional<QString> codeEditorMode;
};

// One editor's editing session: the state, the undo history and everything that follows a
// change (automatic links, the input-rule memory). The view turns Qt events into calls of
// this class and draws the state; `zorel-cli edit` drives it from a script. Every change of
// the state goes through `apply`.
class EditorSession {
public:
    explicit EditorSession(const Node& doc, HistoryClock clock = {});

    const EditorState& state() const { return m_state; }
    const History& history() const { return m_history; }

    // Applies a transaction and what follows it, records it in the undo history and tells
    // the listener. A transform that fails throws out of here, leaving the state as it was.
    void apply(Transaction tr);
    // A dispatch that applies to this session, for running commands.
    Dispatch dispatcher();
    // Runs the command against the current state; whether it applied.
    bool run(const Command& command);

    // Starts again from a document read from outside: a new state with the cursor at the
    // start and an empty history. Not a change: the listener is not told.
    void resetDocument(const Node& doc);

    // A key press through the keymap; false when no binding took it, so that the view can
    // give the key its ordinary meaning.
    bool handleKey(const KeyChord& chord);
    // Text typed at the selection (a key's character or an input method's commit).
    void typeText(const QString& text);
    // While an input method composes text nothing is inserted; rules wait for the commit.
    void setComposing(bool composing) { m_composing = composing; }
    bool composing() const { return m_composing; }

    bool undo();
    bool redo();

    ClipboardContent copySelection() const;
    void paste(const ClipboardContent& content);

    // Told after every applied transaction, with the state before it.
    using Listener = std::function<void(const Transaction& applied, const EditorState& before)>;
    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    HistoryClock m_clock;
    EditorState m_state;
    History m_history;
    Listener m_listener;
    bool m_composing = false;
};

} // namespace zorel::editor::commands
