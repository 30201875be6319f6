#pragma once

#include "editor/commands/clipboard.h"
#include "editor/commands/command.h"
#include "editor/commands/input_rules.h"
#include "editor/commands/key_chord.h"
#include "editor/commands/keymap.h"
#include "editor/commands/line_geometry.h"
#include "editor/model/editor_state.h"
#include "editor/model/history.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zorel::editor::commands {

// One editor's editing session: the state, the undo history and everything that follows a
// change (automatic links, the input-rule memory). The view turns Qt events into calls of
// this class and draws the state; `zorel-cli edit` drives it from a script. Every change of
// the state goes through `apply`.
class EditorSession {
public:
    explicit EditorSession(const Node& doc, HistoryClock clock = {},
                           Platform platform = currentPlatform());
    // Commands of the keymap hold on to this session's history and memory.
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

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
    // The ordinary meaning of an arrow, Home or End key without a view: moves by character,
    // by text block and to line, block and document edges. False for other keys.
    bool moveByKey(const KeyChord& chord);
    // Text typed at the selection (a key's character or an input method's whole commit):
    // input rules first, then the text with the pending marks.
    void typeText(const QString& text);
    // While an input method composes, typed text skips the input rules.
    void setComposing(bool composing) { m_composing = composing; }
    bool composing() const { return m_composing; }

    bool undo();
    bool redo();

    // The selection's HTML and plain-text forms for the clipboard; cut also deletes it.
    ClipboardContent copySelection() const;
    ClipboardContent cutSelection();
    // Whether the content brought anything to insert (clipboard.h tells how it is read).
    bool paste(const ClipboardContent& content);

    // Where visual lines start and end; the view sets its own, headless every text block is
    // one line.
    void setLineGeometry(std::shared_ptr<const LineGeometry> geometry);

    // Told after every applied transaction, with the state before it.
    using Listener = std::function<void(const Transaction& applied, const EditorState& before)>;
    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    // Forwards to the view's geometry, or answers headless.
    class Geometry : public LineGeometry {
    public:
        int lineStart(const EditorState& state, int pos) const override;
        int lineEnd(const EditorState& state, int pos) const override;
        std::shared_ptr<const LineGeometry> view;
    };
    struct PendingConversion {
        int from;
        int to;
        QString text;
    };

    HistoryClock m_clock;
    Platform m_platform;
    EditorState m_state;
    History m_history;
    Listener m_listener;
    bool m_composing = false;
    std::optional<InputRuleConversion> m_lastInputRule;
    std::optional<PendingConversion> m_pendingConversion;
    Geometry m_geometry;
    KeymapContext m_keymapContext;
    Keymap m_keymap;
};

} // namespace zorel::editor::commands
