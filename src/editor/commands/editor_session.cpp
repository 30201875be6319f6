/*
 * Keeps one editor's state and funnels every change, whether from the keymap, typing, the history
 * or the clipboard, through apply. apply adds links to recorded changes, applies the transaction,
 * records it in the history, replaces the input-rule memory and tells the listener. typeText runs
 * the input rules and leaves its conversion in m_pendingConversion, which the next apply consumes
 * so that the conversion can be undone later. The line geometry forwards to the view's when one is
 * set.
 */
#include "editor/commands/editor_session.h"

#include "editor/commands/autolink.h"
#include "editor/commands/delete_commands.h"
#include "editor/commands/history_commands.h"

namespace zorel::editor::commands {

int EditorSession::Geometry::lineStart(const EditorState& state, int pos) const {
    return view ? view->lineStart(state, pos) : LineGeometry::lineStart(state, pos);
}

int EditorSession::Geometry::lineEnd(const EditorState& state, int pos) const {
    return view ? view->lineEnd(state, pos) : LineGeometry::lineEnd(state, pos);
}

// Members initialise in declaration order, so the clock exists before the history takes it, and
// the history, rule memory and geometry exist before the keymap context refers to them.
EditorSession::EditorSession(const Node& doc, HistoryClock clock, Platform platform)
    : m_clock(std::move(clock)), m_platform(platform), m_state(EditorState::create(doc)),
      m_history(m_clock),
      m_keymapContext{m_history, m_lastInputRule, m_geometry,
                      [this](int from, int to) {
                          // The keymap's Enter rule calls this; the empty text, with from equal to
                          // to, means undoing that conversion only inverts its steps.
                          m_pendingConversion = PendingConversion{from, to, QString()};
                      }},
      m_keymap(editorKeymap(m_keymapContext, platform)) {}

void EditorSession::apply(Transaction tr) {
    const EditorState before = m_state;
    std::optional<PendingConversion> conversion;
    // Taking the pending conversion out first ties it to this transaction alone, even if the
    // listener starts another apply.
    std::swap(conversion, m_pendingConversion);
    // Undo and redo give back exactly what was there.
    if (tr.docChanged() && tr.historyRole() == HistoryRole::Record)
        linkTypedAddresses(tr);
    // A failing transform throws here, before the state or history changes; the pending conversion
    // is already taken out by then.
    auto applied = m_state.applyTransaction(std::move(tr));
    m_history.record(applied.transaction);
    m_state = std::move(applied.state);
    // The memory of a conversion lasts until the next change of any kind.
    m_lastInputRule.reset();
    if (conversion)
        m_lastInputRule =
            conversionOf(applied.transaction, conversion->from, conversion->to, conversion->text);
    if (m_listener)
        m_listener(applied.transaction, before);
}

Dispatch EditorSession::dispatcher() {
    return [this](Transaction tr) { apply(std::move(tr)); };
}

bool EditorSession::run(const Command& command) {
    return command(m_state, dispatcher());
}

// The history is replaced in place, so the keymap's commands, which refer to this member, see the
// new empty history.
void EditorSession::resetDocument(const Node& doc) {
    m_state = EditorState::create(doc);
    m_history = History(m_clock);
    m_lastInputRule.reset();
}

bool EditorSession::handleKey(const KeyChord& chord) {
    return runKeymap(m_keymap, chord, m_state, dispatcher());
}

bool EditorSession::moveByKey(const KeyChord& chord) {
    // False both when the chord is no movement and when the movement does not apply.
    const auto movement = movementFor(chord, m_platform, m_geometry);
    return movement && run(*movement);
}

void EditorSession::typeText(const QString& text) {
    if (text.isEmpty())
        return;
    const Selection& selection = m_state.selection();
    if (selection.kind() == Selection::Kind::Gap) {
        // Typing at a gap cursor starts a paragraph there.
        const int pos = selection.head();
        const MarkSet marks = m_state.storedMarks().value_or(MarkSet());
        Transaction tr = m_state.tr();
        // The new paragraph opens at pos, so its text starts at pos + 1 and the cursor after it
        // lands at pos + 1 + size: "ab" at a gap at 10 puts it at 13.
        tr.insert(pos, Fragment::from(Node::create(NodeType::Paragraph, {},
                                                   Fragment::from(Node::text(text, marks)))));
        tr.setSelection(Selection::cursor(tr.doc(), pos + 1 + int(text.size())));
        apply(std::move(tr));
        return;
    }
    Transaction tr = m_state.tr();
    // While composing, or with a node or all selection, the text replaces the selection without
    // any rule.
    if (m_composing || selection.kind() != Selection::Kind::Text) {
        tr.insertText(text);
        apply(std::move(tr));
        return;
    }
    // A commit of several characters is typed up to its last one, so that a rule sees the
    // whole commit in the document with the last character as the one being typed.
    const int lastLength = text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1;
    const QString leading = text.chopped(lastLength);
    if (!leading.isEmpty())
        tr.insertText(leading);
    // A state built from the partly done transaction lets the rules see the leading text already
    // in the document.
    const EditorState typed = EditorState::create(tr.doc(), tr.selection(), tr.storedMarks());
    auto converted = matchInputRules(typed, typed.selection().from(), typed.selection().to(),
                                     text.right(lastLength));
    if (!converted) {
        tr.insertText(text.right(lastLength));
        apply(std::move(tr));
        return;
    }
    // The conversion was built on tr's document, so its steps continue tr and the leading text and
    // the rule's change apply as one transaction.
    for (const StepPtr& step : converted->steps())
        tr.step(step);
    tr.setSelection(converted->selection());
    if (converted->storedMarksSet())
        tr.setStoredMarks(converted->storedMarks());
    // Remembers the selection as it was before typing, with the whole text, so undoing the rule
    // can put back exactly what was typed over that range.
    m_pendingConversion = PendingConversion{selection.from(), selection.to(), text};
    apply(std::move(tr));
}

bool EditorSession::undo() {
    return run(commands::undo(m_history));
}

bool EditorSession::redo() {
    return run(commands::redo(m_history));
}

ClipboardContent EditorSession::copySelection() const {
    return copyOf(m_state);
}

ClipboardContent EditorSession::cutSelection() {
    // Copied first because the deletion changes the state the copy reads; the content is returned
    // even if nothing was deleted.
    const ClipboardContent content = copyOf(m_state);
    run(deleteSelection());
    return content;
}

bool EditorSession::paste(const ClipboardContent& content) {
    return run(commands::paste(content));
}

void EditorSession::setLineGeometry(std::shared_ptr<const LineGeometry> geometry) {
    // A null pointer returns to the headless answers, since Geometry falls back whenever view is
    // empty.
    m_geometry.view = std::move(geometry);
}

} // namespace zorel::editor::commands
