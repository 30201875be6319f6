// The editor's input: keys, typing, input methods, the mouse, the clipboard and drag and
// drop, each turned into a change of the editing session.

#include "editor/view/editor_view.h"

#include "editor/view/key_input.h"

#include "editor/commands/delete_commands.h"
#include "editor/commands/drag_drop.h"
#include "editor/commands/task_items.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>

namespace zorel::editor::view {

namespace {

// Turns Qt input events into edits and selection changes of the editing session. Keys go first to
// an optional filter, then to the session's key chords, then to caret motion, then to the standard
// edit shortcuts, and last to typed text. Input method events keep a preedit string that is shown
// through the layouts at the selection head and cleared on commit. Mouse presses, double clicks
// and the auto-scroll timer share m_selectStart, m_granularity and m_selecting to grow a selection
// by character, word or block, while m_dragCandidate decides between starting a drag and placing
// the caret on release. Clipboard pastes and drops both go through contentOf, and a drag started
// here is recognised on drop by this view's address, stored under a private MIME type, so it can
// move rather than copy.
constexpr auto internalDragType = "application/x-zorel-editor-drag";
// Format that a code editor puts on the clipboard; contentOf reads only the JSON "mode" string
// from it.
constexpr auto codeEditorType = "vscode-editor-data";
// How long the drop marker stays after the pointer last moved over the editor.
constexpr int dropMarkerTimeoutMs = 5000;
// After a drop the marker timer is restarted with this delay, so the marker lasts only this long
// rather than dropMarkerTimeoutMs.
constexpr int dropMarkerAfterDropMs = 20;

bool isMacOS() {
    return commands::currentPlatform() == commands::Platform::MacOS;
}

// Builds the session's paste payload from any MIME data and is shared by clipboard pastes and by
// drops of outside content. HTML is copied only when present, text always, even if empty.
// codeEditorMode is set only when the code editor format parses to an object whose mode is a
// non-empty string; malformed JSON just leaves it unset.
commands::ClipboardContent contentOf(const QMimeData& mime) {
    commands::ClipboardContent content;
    if (mime.hasHtml())
        content.html = mime.html();
    content.text = mime.text();
    if (mime.hasFormat(QLatin1String(codeEditorType))) {
        const auto json = QJsonDocument::fromJson(mime.data(QLatin1String(codeEditorType)));
        const QJsonValue mode = json.object().value(QLatin1String("mode"));
        if (mode.isString() && !mode.toString().isEmpty())
            content.codeEditorMode = mode.toString();
    }
    return content;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Keys

void EditorView::keyPressEvent(QKeyEvent* event) {
    // An installed key filter sees each key first; returning true consumes the key before the
    // session or any shortcut can act on it.
    if (m_keyFilter && m_keyFilter(event)) {
        event->accept();
        return;
    }
    bool taken = false;
    guarded([&] {
        // Each chord derived from the event is offered to the session in turn; the first one the
        // session handles ends the loop, and the return leaves only the lambda.
        for (const commands::KeyChord& chord : chordsFromEvent(*event)) {
            if (m_session.handleKey(chord)) {
                taken = true;
                return;
            }
        }
    });
    // Caret motion is tried after the session's chords, so a chord bound to an arrow key wins over
    // plain motion.
    if (taken || moveByKey(event)) {
        event->accept();
        return;
    }
    // Shortcuts are matched through QKeySequence so the platform's own bindings apply; Cut is
    // tested again inside to pick the action.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        copyToClipboard(event->matches(QKeySequence::Cut) ? ClipboardAction::Cut
                                                          : ClipboardAction::Copy);
    } else if (event->matches(QKeySequence::Paste)) {
        pasteFromClipboard();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (typesText(*event)) {
        // Only keys that typesText accepts are inserted as text.
        const QString text = event->text();
        guarded([&] { m_session.typeText(text); });
    } else {
        // Ignored keys propagate to the parent widget, and the accept below is skipped.
        event->ignore();
        return;
    }
    event->accept();
}

// The position keyboard motion starts from: from() for a node selection, the head for a gap, and
// the head for any other selection.
Target EditorView::headTarget() const {
    const Selection& selection = state().selection();
    switch (selection.kind()) {
    case Selection::Kind::Node:
        return {Target::Kind::Node, selection.from()};
    case Selection::Kind::Gap:
        return {Target::Kind::Gap, selection.head()};
    default:
        return {Target::Kind::Text, selection.head()};
    }
}

// Turns a target into a selection and dispatches it only when it differs, so repeated keys at a
// boundary create no transactions. Move builds a cursor, node or gap selection from the target's
// kind; Extend always builds a text selection from the current anchor to the target.
void EditorView::setTarget(const Target& target, SelectionChange change) {
    const Node& doc = state().doc();
    Selection selection = Selection::cursor(doc, target.pos);
    if (change == SelectionChange::Extend) {
        const Selection& current = state().selection();
        // Extending backward out of a node selection anchors at the node's end so the node stays
        // covered; e.g. node 10..14 and target 5 give text 14..5.
        const int anchor = current.kind() == Selection::Kind::Node && target.pos < current.from()
                               ? current.to()
                               : current.anchor();
        selection = Selection::text(doc, anchor, target.pos);
    } else if (target.kind == Target::Kind::Node) {
        selection = Selection::node(doc, target.pos);
    } else if (target.kind == Target::Kind::Gap) {
        selection = Selection::gap(doc, target.pos);
    }
    if (selection == state().selection())
        return;
    Transaction tr = state().tr();
    tr.setSelection(selection);
    dispatch(std::move(tr));
}

// Returns true for every arrow, Home, End and Page key, even when no move happens (e.g. lineEdge
// from a node), so keyPressEvent accepts those keys; any other key returns false.
bool EditorView::moveByKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const SelectionChange change =
        modifiers & Qt::ShiftModifier ? SelectionChange::Extend : SelectionChange::Move;
    const bool extend = change == SelectionChange::Extend;
    // Word moves: Alt on macOS, Control elsewhere. Line and document moves: the command key
    // with the arrows on macOS, Home/End with or without Control elsewhere.
    const bool wordKey =
        isMacOS() ? bool(modifiers & Qt::AltModifier) : bool(modifiers & Qt::ControlModifier);
    // On macOS Qt reports the Command key as ControlModifier, so this flag means Command is held;
    // it is always false elsewhere.
    const bool commandKey = isMacOS() && (modifiers & Qt::ControlModifier);
    const Selection& selection = state().selection();
    const Node& doc = state().doc();
    // A non-empty text selection collapses to one of its edges on unextended moves instead of
    // moving from the head.
    const bool range = selection.kind() == Selection::Kind::Text && !selection.empty();
    Target from = headTarget();

    // Up and Down keep a goal x across repeated moves: m_goalX is taken from the caret or block
    // left edge only when unset, and m_keepGoalX is raised only around setTarget, so it applies
    // just to the selection change made here.
    auto vertical = [&](int dir) {
        if (range && !extend)
            from = {Target::Kind::Text, dir < 0 ? selection.from() : selection.to()};
        if (!m_goalX)
            m_goalX = from.kind == Target::Kind::Text
                          ? coords::caretRect(*m_layouts, from.pos).left()
                          : coords::blockRect(*m_layouts, from.pos).left();
        auto target = dir < 0 ? coords::lineAbove(*m_layouts, from, *m_goalX)
                              : coords::lineBelow(*m_layouts, from, *m_goalX);
        if (!target) // at the first or last line: to the document's start or end
            target = Target{Target::Kind::Text,
                            dir < 0 ? Selection::atStart(doc).from() : Selection::atEnd(doc).to()};
        m_keepGoalX = true;
        setTarget(*target, change);
        m_keepGoalX = false;
    };
    // Left and Right collapse a range to its edge in the key's direction (left to from(), right to
    // to()) unless extending or moving by word. Otherwise they step by character or word, and do
    // nothing when coords::horizontal finds no target.
    auto horizontal = [&](int dir) {
        if (range && !extend && !wordKey) {
            setTarget({Target::Kind::Text, dir < 0 ? selection.from() : selection.to()},
                      SelectionChange::Move);
            return;
        }
        if (auto target = coords::horizontal(
                *m_layouts, from, dir, wordKey ? coords::Step::Word : coords::Step::Character))
            setTarget(*target, change);
    };
    // Goes to the document's first or last position; if that edge is a node selection the target
    // keeps the Node kind so setTarget selects the node.
    auto documentEdge = [&](int dir) {
        const Selection edge = dir < 0 ? Selection::atStart(doc) : Selection::atEnd(doc);
        setTarget({edge.kind() == Selection::Kind::Node ? Target::Kind::Node : Target::Kind::Text,
                   dir < 0 ? edge.from() : edge.to()},
                  change);
    };
    // Line start and end apply only to text targets; from a node or gap this does nothing.
    auto lineEdge = [&](int dir) {
        if (from.kind != Target::Kind::Text)
            return;
        setTarget({Target::Kind::Text, dir < 0 ? coords::lineStart(*m_layouts, from.pos)
                                               : coords::lineEnd(*m_layouts, from.pos)},
                  change);
    };
    // Scrolls one viewport height less 40 px, but at least 40 px, then targets the point that
    // distance above or below the caret. E.g. a 600 px viewport steps 560 px, a 60 px one steps 40
    // px.
    auto page = [&](int dir) {
        const QRectF caret = coords::caretRect(*m_layouts, selection.head());
        const double step = std::max(40, viewport()->height() - 40);
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() + int(dir * step));
        // layOutVisible runs before targetAt so the point is resolved against the scrolled view.
        layOutVisible();
        // The point uses the existing goal x if any, else the caret's left edge; m_goalX is then
        // set so later vertical moves keep that column.
        const QPointF point(m_goalX.value_or(caret.left()), caret.center().y() + dir * step);
        m_keepGoalX = true;
        if (!m_goalX)
            m_goalX = caret.left();
        setTarget(coords::targetAt(*m_layouts, point), change);
        m_keepGoalX = false;
    };

    switch (event->key()) {
    case Qt::Key_Up:
        commandKey ? documentEdge(-1) : vertical(-1);
        return true;
    case Qt::Key_Down:
        commandKey ? documentEdge(1) : vertical(1);
        return true;
    case Qt::Key_Left:
        commandKey ? lineEdge(-1) : horizontal(-1);
        return true;
    case Qt::Key_Right:
        commandKey ? lineEdge(1) : horizontal(1);
        return true;
    // Control with Home or End goes to the document edge on every platform; plain Home or End goes
    // to the line edge.
    case Qt::Key_Home:
        (modifiers & Qt::ControlModifier) ? documentEdge(-1) : lineEdge(-1);
        return true;
    case Qt::Key_End:
        (modifiers & Qt::ControlModifier) ? documentEdge(1) : lineEdge(1);
        return true;
    case Qt::Key_PageUp:
        page(-1);
        return true;
    case Qt::Key_PageDown:
        page(1);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Input methods

void EditorView::inputMethodEvent(QInputMethodEvent* event) {
    const Selection& selection = state().selection();
    // A commit, or a replacement with no commit, ends composition: composing is switched off and
    // the preedit cleared before any text is typed.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        const QString commit = event->commitString();
        // replacementStart is taken relative to the selection's start; e.g. from 20, start -2 and
        // length 2 replace 18..20.
        const int replaceFrom = selection.from() + event->replacementStart();
        const int replaceTo = replaceFrom + event->replacementLength();
        m_session.setComposing(false);
        m_preedit.clear();
        updatePreedit();
        guarded([&] {
            // Selecting the replaced range first makes the typed commit land over it.
            if (event->replacementLength() > 0) {
                Transaction tr = state().tr();
                tr.setSelection(Selection::text(state().doc(), replaceFrom, replaceTo));
                m_session.apply(std::move(tr));
            }
            m_session.typeText(commit);
        });
    } else if (!event->preeditString().isEmpty() && !selection.empty()) {
        // Composition replaces what is selected.
        Transaction tr = state().tr();
        tr.deleteSelection();
        dispatch(std::move(tr));
    }
    // The preedit is taken from every event, so a commit with no preedit leaves it empty and
    // composing off.
    m_preedit = event->preeditString();
    // The preedit cursor defaults to the preedit's end and is overridden by the start of any
    // Cursor attribute; with several, the last one wins.
    m_preeditCursor = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            m_preeditCursor = attribute.start;
    m_session.setComposing(!m_preedit.isEmpty());
    updatePreedit();
    event->accept();
}

// Shows the preedit at the current head; if the head moved since it was last shown, the preedit at
// the old position is cleared first. m_preeditShownAt is -1 whenever nothing is shown.
void EditorView::updatePreedit() {
    const int head = state().selection().head();
    if (m_preeditShownAt >= 0 && m_preeditShownAt != head)
        m_layouts->setPreedit(m_preeditShownAt, QString());
    m_layouts->setPreedit(head, m_preedit);
    m_preeditShownAt = m_preedit.isEmpty() ? -1 : head;
    updateScrollRange();
    viewport()->update();
}

QVariant EditorView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const Selection& selection = state().selection();
    // Positions reported to the input method are relative to the block holding the head; e.g.
    // block content 100..130 and head 112 give a cursor position of 12.
    const auto block = coords::blockContentAt(*m_layouts, selection.head());
    const Node& doc = state().doc();
    auto blockText = [&] {
        return doc.textBetween(block.first, block.second, QString(), QStringLiteral("\n"));
    };
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle: {
        // caretRect is in viewport coordinates; shifting by the viewport's position puts it in
        // this widget's coordinates, which the input method query uses.
        QRect rect = caretRect();
        rect.translate(viewport()->pos());
        return rect;
    }
    case Qt::ImFont:
        return m_style.textFont(m_style.bodyPx);
    case Qt::ImCursorPosition:
        return selection.head() - block.first;
    case Qt::ImAnchorPosition:
        // The anchor may lie outside the head's block, so it is clamped to the block before being
        // made relative.
        return std::clamp(selection.anchor(), block.first, block.second) - block.first;
    case Qt::ImAbsolutePosition:
        return selection.head();
    case Qt::ImSurroundingText:
        return blockText();
    case Qt::ImCurrentSelection:
        return doc.textBetween(selection.from(), selection.to(), QStringLiteral("\n"),
                               QStringLiteral("\n"));
    case Qt::ImTextBeforeCursor:
        return doc.textBetween(block.first, selection.head(), QString(), QStringLiteral("\n"));
    case Qt::ImTextAfterCursor:
        return doc.textBetween(selection.head(), block.second, QString(), QStringLiteral("\n"));
    case Qt::ImMaximumTextLength:
        // An empty QVariant reports no length limit.
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---------------------------------------------------------------------------------------
// Mouse

void EditorView::mousePressEvent(QMouseEvent* event) {
    // Only the left button selects or drags here; other buttons keep the base behaviour.
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    focusDocument();
    m_pressPos = event->position().toPoint();
    m_lastMousePos = m_pressPos;
    const QPointF point = toDocument(event->position());
    const Target target = coords::targetAt(*m_layouts, point);
    const Selection& selection = state().selection();
    const bool shift = event->modifiers() & Qt::ShiftModifier;

    // A click on a task's box ticks it or clears it.
    if (!shift && target.kind == Target::Kind::Text) {
        // A text position whose parent offset is below 3 is tried as a click on a task box;
        // toggleTask gets the position before that block, and the press is consumed only if the
        // command ran.
        const ResolvedPos at = state().doc().resolve(target.pos);
        if (at.depth() > 0 && at.parentOffset() < 3 &&
            runCommand(commands::toggleTask(at.before())))
            return;
    }

    // A third click soon after a double click selects the whole block.
    const bool tripleClick =
        m_lastDoubleClick.isValid() &&
        m_lastDoubleClick.elapsed() < QApplication::doubleClickInterval() &&
        (m_pressPos - m_doubleClickPos).manhattanLength() < QApplication::startDragDistance();
    // Block granularity lasts for the drag that follows, so extendDragSelection grows by whole
    // blocks; invalidating the timer keeps a fourth click from counting as another triple click.
    if (tripleClick && target.kind == Target::Kind::Text) {
        m_lastDoubleClick.invalidate();
        m_granularity = Granularity::Block;
        const auto [from, to] = coords::blockContentAt(*m_layouts, target.pos);
        m_selectStart = Target{Target::Kind::Text, from};
        dispatch(state().tr().setSelection(Selection::text(state().doc(), from, to)));
        m_selecting = true;
        return;
    }
    m_granularity = Granularity::Character;
    // The range check includes both ends, so a click exactly at a selection edge also counts as
    // inside.
    const bool insideSelection = selection.kind() == Selection::Kind::Text && !selection.empty() &&
                                 target.kind == Target::Kind::Text &&
                                 target.pos >= selection.from() && target.pos <= selection.to();
    const bool onSelectedNode = selection.kind() == Selection::Kind::Node &&
                                target.kind == Target::Kind::Node && target.pos == selection.from();
    if (!shift && (insideSelection || onSelectedNode)) {
        // Maybe the start of a drag; a plain click places the cursor on release.
        m_dragCandidate = true;
        return;
    }
    // A shift click always extends, whatever kind of target lies under the pointer.
    if (shift) {
        setTarget(target, SelectionChange::Extend);
    } else {
        setTarget(target, SelectionChange::Move);
        // A plain click on a node selects it and may start a drag of that node.
        m_dragCandidate = target.kind == Target::Kind::Node;
    }
    // A drag selection starts from the anchor after a shift click, else from the clicked target;
    // it is only tracked for text targets and for shift clicks, not after selecting a node or gap.
    m_selectStart = shift ? Target{Target::Kind::Text, state().selection().anchor()} : target;
    m_selecting = target.kind == Target::Kind::Text || shift;
}

void EditorView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const Target target = coords::targetAt(*m_layouts, toDocument(event->position()));
    // Recorded even when the target is not text, so the next press can still count as a triple
    // click.
    m_lastDoubleClick.start();
    m_doubleClickPos = event->position().toPoint();
    if (target.kind != Target::Kind::Text)
        return;
    m_granularity = Granularity::Word;
    const auto [from, to] = coords::wordAt(*m_layouts, target.pos);
    m_selectStart = Target{Target::Kind::Text, from};
    // A double click never starts a drag, even inside the current selection.
    m_dragCandidate = false;
    dispatch(state().tr().setSelection(Selection::text(state().doc(), from, to)));
    m_selecting = true;
}

// Recomputes the selection from m_selectStart to the point on each move or auto-scroll tick. With
// word or block granularity both ends snap outward to whole units: dragging forward from word
// 10..15 into word 30..36 selects 10..36, dragging backward from 30..36 into 10..15 gives anchor
// 36 and head 10.
void EditorView::extendDragSelection(QPointF viewportPoint) {
    if (!m_selectStart)
        return;
    const Target target = coords::targetAt(*m_layouts, toDocument(viewportPoint));
    int anchor = m_selectStart->pos;
    int head = target.pos;
    // Snapping applies only over text; over a node or gap the raw target position is used.
    if (m_granularity != Granularity::Character && target.kind == Target::Kind::Text) {
        const auto unit = [&](int pos) {
            return m_granularity == Granularity::Word ? coords::wordAt(*m_layouts, pos)
                                                      : coords::blockContentAt(*m_layouts, pos);
        };
        const auto start = unit(anchor);
        const auto end = unit(head);
        if (head >= anchor) {
            anchor = start.first;
            head = end.second;
        } else {
            anchor = start.second;
            head = end.first;
        }
    }
    const Selection next = Selection::text(state().doc(), anchor, head);
    // Skipping equal selections avoids a transaction for every mouse move within the same
    // position.
    if (next == state().selection())
        return;
    dispatch(state().tr().setSelection(next));
}

void EditorView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    m_lastMousePos = pos;
    if (!(event->buttons() & Qt::LeftButton)) {
        const auto decoration = decorationAt(pos);
        viewport()->setCursor(decoration && decoration->pointingHand ? Qt::PointingHandCursor
                                                                     : Qt::IBeamCursor);
        return;
    }
    // A drag begins only after the pointer moves the platform drag distance from the press; until
    // then a release still places the caret.
    if (m_dragCandidate) {
        if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragCandidate = false;
        m_selecting = false;
        const commands::ClipboardContent content = m_session.copySelection();
        auto* mime = new QMimeData;
        mime->setHtml(content.html);
        mime->setText(content.text);
        // The view's own address marks the drag as started by this view, so dropEvent can tell it
        // from drags from anywhere else.
        mime->setData(QLatin1String(internalDragType), QByteArray::number(quintptr(this)));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        // Move is the default action; exec blocks until the drop ends, and moving the content is
        // done by dropEvent, not here.
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
        return;
    }
    if (!m_selecting)
        return;
    extendDragSelection(pos);
    // Auto-scroll runs only while the pointer is above or below the viewport and stops once it
    // comes back.
    const bool outside = pos.y() < 0 || pos.y() > viewport()->height();
    if (outside && !m_autoScroll.isActive())
        m_autoScroll.start();
    else if (!outside)
        m_autoScroll.stop();
}

// Each timer tick scrolls by half the pointer's distance outside the viewport plus one pixel that
// way, e.g. 30 px below gives 16 px and 7 px above gives -4 px, then extends the selection to the
// pointer.
void EditorView::autoScrollStep() {
    const int y = m_lastMousePos.y();
    const int height = viewport()->height();
    const int distance = y < 0 ? y : y > height ? y - height : 0;
    // The timer stops itself once the pointer is back inside or selecting has ended.
    if (distance == 0 || !m_selecting) {
        m_autoScroll.stop();
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() + distance / 2 +
                                  (distance > 0 ? 1 : -1));
    extendDragSelection(m_lastMousePos);
}

void EditorView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_autoScroll.stop();
    m_selecting = false;
    // A press that never became a drag places the caret at the release point, unless the release
    // is over a node, which then stays as it is.
    if (m_dragCandidate) {
        m_dragCandidate = false;
        const Target target = coords::targetAt(*m_layouts, toDocument(event->position()));
        if (target.kind != Target::Kind::Node)
            setTarget(target, SelectionChange::Move);
    }
}

void EditorView::wheelEvent(QWheelEvent* event) {
    // Sideways scrolling (or Shift with the wheel) over a code block scrolls that block.
    const QPoint delta =
        event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    // Angle deltas are halved when there are no pixel deltas, e.g. one 120 notch becomes 60; with
    // Shift and no sideways motion the vertical amount is used sideways.
    const int dx =
        delta.x() != 0 ? delta.x() : (event->modifiers() & Qt::ShiftModifier ? delta.y() : 0);
    if (dx != 0) {
        const Target target = coords::targetAt(*m_layouts, toDocument(event->position()));
        // The event is consumed only when the code block under the pointer actually scrolls;
        // otherwise the whole view scrolls as usual.
        if (target.kind == Target::Kind::Text && m_layouts->scrollCodeBlockBy(target.pos, -dx)) {
            viewport()->update();
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::wheelEvent(event);
}

void EditorView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool hasSelection = !state().selection().empty();
    // Undo and Redo are enabled from the history depth, Cut and Copy only with a non-empty
    // selection; Paste and Select All are always enabled.
    menu.addAction(tr("Undo"), this, [this] { guarded([&] { m_session.undo(); }); })
        ->setEnabled(m_session.history().undoDepth() > 0);
    menu.addAction(tr("Redo"), this, [this] { guarded([&] { m_session.redo(); }); })
        ->setEnabled(m_session.history().redoDepth() > 0);
    menu.addSeparator();
    menu.addAction(tr("Cut"), this, [this] { copyToClipboard(ClipboardAction::Cut); })
        ->setEnabled(hasSelection);
    menu.addAction(tr("Copy"), this, [this] { copyToClipboard(ClipboardAction::Copy); })
        ->setEnabled(hasSelection);
    menu.addAction(tr("Paste"), this, &EditorView::pasteFromClipboard);
    menu.addSeparator();
    menu.addAction(tr("Select All"), this,
                   [this] { dispatch(state().tr().setSelection(Selection::all(state().doc()))); });
    // exec runs the menu modally; the menu lives on the stack and is destroyed when this returns.
    menu.exec(event->globalPos());
}

// ---------------------------------------------------------------------------------------
// Clipboard and the Edit menu

void EditorView::undo() {
    guarded([&] { m_session.undo(); });
}

void EditorView::redo() {
    guarded([&] { m_session.redo(); });
}

void EditorView::cut() {
    copyToClipboard(ClipboardAction::Cut);
}

void EditorView::copy() {
    copyToClipboard(ClipboardAction::Copy);
}

void EditorView::paste() {
    pasteFromClipboard();
}

void EditorView::selectAll() {
    dispatch(state().tr().setSelection(Selection::all(state().doc())));
}

// With an empty selection nothing is copied and a Cut deletes nothing. HTML is set only when the
// session produced some, so plain-text copies carry no empty HTML part.
void EditorView::copyToClipboard(ClipboardAction action) {
    if (state().selection().empty())
        return;
    const commands::ClipboardContent content = m_session.copySelection();
    auto* mime = new QMimeData;
    if (!content.html.isEmpty())
        mime->setHtml(content.html);
    mime->setText(content.text);
    // The clipboard takes ownership of the MIME data.
    QApplication::clipboard()->setMimeData(mime);
    // Deleted only once the clipboard holds it.
    if (action == ClipboardAction::Cut)
        runCommand(commands::deleteSelection());
}

void EditorView::pasteFromClipboard() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // An empty clipboard gives no MIME data, and pasting then does nothing.
    if (!mime)
        return;
    const commands::ClipboardContent content = contentOf(*mime);
    guarded([&] { m_session.paste(content); });
}

// ---------------------------------------------------------------------------------------
// Drag and drop

void EditorView::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    // Drags carrying no text, no HTML and not this editor's own format are left unaccepted, so
    // they cannot be dropped here.
    if (mime->hasText() || mime->hasHtml() || mime->hasFormat(QLatin1String(internalDragType)))
        event->acceptProposedAction();
}

void EditorView::dragMoveEvent(QDragMoveEvent* event) {
    const QPointF point = toDocument(event->position());
    const Target target = coords::targetAt(*m_layouts, point);
    // A bar where the drop would land: upright inside text, flat between blocks.
    if (target.kind == Target::Kind::Text) {
        const QRectF caret = coords::caretRect(*m_layouts, target.pos);
        m_dropMarker = QLineF(caret.topLeft(), caret.bottomLeft());
    } else {
        const QRectF block = coords::blockRect(*m_layouts, target.pos);
        m_dropMarker = QLineF(block.topLeft() - QPointF(0, 2), block.topRight() - QPointF(0, 2));
    }
    // Each move restarts the marker timer with the full timeout.
    m_dropMarkerTimer.start(dropMarkerTimeoutMs);
    viewport()->update();
    event->acceptProposedAction();
}

void EditorView::dragLeaveEvent(QDragLeaveEvent*) {
    // Leaving clears the marker at once and stops its timer.
    m_dropMarker.reset();
    m_dropMarkerTimer.stop();
    viewport()->update();
}

void EditorView::dropEvent(QDropEvent* event) {
    // The marker is left for dropMarkerAfterDropMs after the drop rather than cleared here.
    m_dropMarkerTimer.start(dropMarkerAfterDropMs);
    const QMimeData* mime = event->mimeData();
    const Target target = coords::targetAt(*m_layouts, toDocument(event->position()));
    // Internal only when the drag carries this view's own address; drags from any other view carry
    // a different value and are treated as outside content.
    const bool internal =
        mime->data(QLatin1String(internalDragType)) == QByteArray::number(quintptr(this));
    // A copy drop of this view's own selection inserts a copy through dropAt; otherwise the
    // selection is moved to the target.
    const bool move = internal && event->dropAction() != Qt::CopyAction;
    if (move)
        runCommand(commands::moveSelectionTo(target.pos));
    else
        runCommand(commands::dropAt(contentOf(*mime), target.pos));
    // The reported action is Move only for internal moves; for outside content it is Copy.
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    focusDocument();
}

} // namespace zorel::editor::view
