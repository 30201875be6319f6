/*
 * Watches the editor's state for an active "[[" suggestion, marks the typed range on a decoration
 * layer, and lists the matching notes in a popup anchored to that range. follow runs on every
 * state change: it drops a stale dismissal, works out whether the suggestion's start or query
 * changed, and then rebuilds the list or just moves the popup. Keys reach takeKey through the
 * editor's key filter, and mouse presses are seen by an application-wide event filter.
 * m_dismissedAt is mapped through each applied change, so a dismissal stays with its "[[".
 */
#include "ui/editor/wiki_link_suggester.h"

#include "editor/view/editor_view.h"
#include "store/note_names.h"
#include "store/vault_store.h"
#include "ui/editor/suggestion_list.h"
#include "ui/editor/suggestion_popup.h"
#include "ui/editor/wiki_link_targets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace zorel::ui {

namespace commands = editor::commands;
using editor::view::InlineDecoration;

namespace {
const QString typedLayer = QStringLiteral("suggestion");
} // namespace

WikiLinkSuggester::WikiLinkSuggester(editor::view::EditorView& editor, store::VaultStore& store)
    : QObject(&editor), m_editor(editor), m_store(store) {
    // The lambda captures this, which is why the destructor clears the filter.
    editor.setKeyFilter([this](QKeyEvent* event) { return takeKey(event); });
    connect(&editor, &editor::view::EditorView::changeApplied, this,
            [this](const editor::Transaction& change) {
                if (!m_dismissedAt)
                    return;
                // If the text holding the dismissed "[[" is deleted, the dismissal is dropped
                // instead of being left on other text.
                const editor::MapResult moved = change.mapping().mapResult(*m_dismissedAt, 1);
                m_dismissedAt = moved.deleted ? std::nullopt : std::optional(moved.pos);
            });
    connect(&editor, &editor::view::EditorView::documentReplaced, this,
            [this] { m_dismissedAt.reset(); });
    connect(&editor, &editor::view::EditorView::stateChanged, this, &WikiLinkSuggester::follow);
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (isShown())
            place();
    });
    qApp->installEventFilter(this);
    follow();
}

WikiLinkSuggester::~WikiLinkSuggester() {
    m_editor.setKeyFilter({});
    delete m_popup;
}

SuggestionPopup* WikiLinkSuggester::popup() const {
    return m_popup;
}

bool WikiLinkSuggester::isShown() const {
    return m_popup && m_popup->isVisible();
}

void WikiLinkSuggester::follow() {
    std::optional<commands::SuggestionRange> found = commands::findSuggestion(m_editor.state());
    // A dismissal holds only while the found suggestion starts at the same position. Once none is
    // found, or one starts elsewhere, it is forgotten, so coming back later begins afresh.
    if (!found || m_dismissedAt != found->from)
        m_dismissedAt.reset(); // the cursor left the ended suggestion, or another began
    if (m_dismissedAt)
        found.reset();
    // A new start position resets the highlight to row 0. A changed query at the same start keeps
    // the highlight, passed through clampHighlight against the new row count.
    const bool fresh = found && (!m_range || m_range->from != found->from);
    const bool queryChanged = found && m_range && !fresh && m_range->query != found->query;
    m_range = found;
    markTypedRange();
    if (!found) {
        m_notes.clear();
        if (m_popup)
            m_popup->hide();
        return;
    }
    if (!fresh && !queryChanged) {
        if (isShown())
            place(); // the text may have moved
        return;
    }
    m_notes = suggestedNotes(m_store.state().allFiles, found->query);
    m_highlighted = fresh ? 0 : commands::clampHighlight(m_highlighted, int(m_notes.size()));
    showList();
}

void WikiLinkSuggester::markTypedRange() {
    editor::view::InlineDecorations typed;
    if (m_range) {
        InlineDecoration decoration;
        decoration.from = m_range->from;
        decoration.to = m_range->to;
        decoration.styleClass = m_range->query.isEmpty() ? QStringLiteral("suggestion is-empty")
                                                         : QStringLiteral("suggestion");
        typed.push_back(decoration);
    }
    m_editor.setDecorations(typedLayer, std::move(typed));
}

void WikiLinkSuggester::showList() {
    // With no matches the popup hides, so isShown turns false and takeKey leaves the keys to the
    // editor.
    if (m_notes.isEmpty()) {
        if (m_popup)
            m_popup->hide();
        return;
    }
    if (!m_popup) {
        // Created on first use, on the editor's window. Its rowChosen signal leads to choose, so a
        // chosen row and Enter go the same way.
        m_popup = new SuggestionPopup(m_editor.window());
        connect(m_popup->list(), &SuggestionList::rowChosen, this, &WikiLinkSuggester::choose);
    }
    QStringList names;
    for (const store::FileEntry& note : std::as_const(m_notes))
        names.append(store::withoutNoteSuffix(note.name));
    m_popup->list()->setNames(names);
    m_popup->list()->setHighlighted(m_highlighted);
    place();
}

void WikiLinkSuggester::place() {
    if (!m_range || !m_popup)
        return;
    QRect anchor = m_editor.rangeRect(m_range->from, m_range->to);
    if (anchor.isEmpty())
        anchor = m_editor.caretRect();
    QWidget* window = m_editor.window();
    m_popup->showAt(QRect(m_editor.viewport()->mapTo(window, anchor.topLeft()), anchor.size()));
}

bool WikiLinkSuggester::takeKey(QKeyEvent* event) {
    if (!m_range || !isShown())
        return false;
    // Any modifier other than the keypad one passes the key on. Keypad Enter still chooses, while,
    // for example, Shift+Enter reaches the editor.
    if ((event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    const int rows = int(m_notes.size());
    switch (event->key()) {
    case Qt::Key_Up:
        m_highlighted = commands::stepHighlight(m_highlighted, rows, commands::Step::Up);
        m_popup->list()->setHighlighted(m_highlighted);
        return true;
    case Qt::Key_Down:
        m_highlighted = commands::stepHighlight(m_highlighted, rows, commands::Step::Down);
        m_popup->list()->setHighlighted(m_highlighted);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(m_highlighted);
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    default:
        return false;
    }
}

void WikiLinkSuggester::choose(int row) {
    if (!m_range || row < 0 || row >= m_notes.size())
        return;
    const QString name = store::withoutNoteSuffix(m_notes[row].name);
    // Copied first, because running the command changes the state, and through stateChanged follow
    // can replace m_range.
    const commands::SuggestionRange range = *m_range;
    m_editor.focusDocument();
    m_editor.runCommand(commands::chooseSuggestion(range, name));
}

void WikiLinkSuggester::dismiss() {
    if (!m_range)
        return;
    // Setting the dismissal and then running follow hides the popup and clears the typed-range
    // decoration at once.
    m_dismissedAt = m_range->from;
    follow();
}

bool WikiLinkSuggester::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && isShown()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Presses on the popup or on any widget inside it leave it open. Watched objects that are
        // not widgets are ignored.
        if (widget && widget != m_popup && !m_popup->isAncestorOf(widget))
            dismiss();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zorel::ui
