/*
 * Runs the command palette overlay. It covers its parent, dims it, and draws a centred box holding
 * a search field above a PaletteResultList. Each note list the store publishes becomes entries
 * with actions inside a PaletteSearchIndex, and throttled edits to the search text turn into rows
 * for that index. The result list reports its content height back so the box can resize to fit.
 * One progress value from 0 to 1 drives the box's opacity and scale and the shadow's strength, and
 * the state moves Hidden, Opening, Shown, Closing as those animations finish.
 */
#include "ui/palette/command_palette.h"

#include "async/detach.h"
#include "store/vault_store.h"
#include "ui/common/css_easing.h"
#include "ui/palette/active_row.h"
#include "ui/palette/palette_box_effect.h"
#include "ui/palette/palette_keys.h"
#include "ui/palette/palette_result_list.h"
#include "ui/palette/search/palette_entries.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorel::ui::palette {

using namespace theme;

namespace {

constexpr double boxTopShare = 0.14;
constexpr int boxMaxWidth = 640;
constexpr int windowMargin = 16;
// The shadow is drawn this far below the box and spread over this blur width in paintEvent.
constexpr int shadowOffsetY = 32;
constexpr int shadowBlur = 80;

// The box grows slightly past its size and settles while it fades in.
qreal scaleAt(qreal progress) {
    // Rises linearly from 0.99 at progress 0 to 1.01 at 0.5, then falls back to 1.0 at 1; at 0.25
    // it gives 0.99 + 0.02 * 0.5 = 1.0.
    return progress < 0.5 ? 0.99 + 0.02 * (progress / 0.5) : 1.01 - 0.01 * ((progress - 0.5) / 0.5);
}

} // namespace

CommandPalette::CommandPalette(store::VaultStore& store, QWidget* parent)
    : QWidget(parent), m_store(store) {
    setStyleClass(this, {QStringLiteral("palette-overlay")});
    hide();
    buildBox();

    // After a shown search the throttle runs one interval. On timeout it shows the latest pending
    // text and starts again; when nothing is pending it stays idle, so the next edit shows at
    // once.
    m_throttle.setSingleShot(true);
    m_throttle.setInterval(searchThrottleMs);
    connect(&m_throttle, &QTimer::timeout, this, [this] {
        if (std::exchange(m_queryPending, false)) {
            showRowsForQuery();
            m_throttle.start();
        }
    });

    // Every step of the open or close animation feeds the progress into the box effect and the
    // shadow.
    connect(&m_transition, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toReal()); });
    // The end value is applied again so the look lands exactly on 0 or 1, and only then does the
    // state settle; a finished Closing hides the overlay through setState.
    connect(&m_transition, &QVariantAnimation::finished, this, [this] {
        applyProgress(m_transition.endValue().toReal());
        if (m_state == State::Opening)
            setState(State::Shown);
        else if (m_state == State::Closing)
            setState(State::Hidden);
    });
    m_heightChange.setDuration(heightChangeMs);
    m_heightChange.setEasingCurve(easeOut());
    connect(&m_heightChange, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setBoxHeight(value.toInt()); });

    // Watches the parent so the overlay follows its resizes; the parent is dereferenced here, so
    // it must not be null.
    parent->installEventFilter(this);
    // PaletteKeys takes this palette as its QObject parent, so it is deleted with it.
    m_keys = new PaletteKeys(*this);

    // Rebuilds only when the note list really changed: lists sharing their data are skipped
    // without comparing, and equal copies are skipped by the full comparison.
    m_subscription = m_store.subscribe([this](const store::VaultState& next,
                                              const store::VaultState& previous) {
        if (!next.allFiles.isSharedWith(previous.allFiles) && next.allFiles != previous.allFiles)
            rebuildEntries(next.allFiles);
    });
    // Builds the first entries from the current state, as the subscription reacts only to later
    // changes.
    rebuildEntries(m_store.state().allFiles);
}

CommandPalette::~CommandPalette() = default;

void CommandPalette::buildBox() {
    m_box = new QWidget(this);
    m_box->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(m_box, {QStringLiteral("palette-box")});
    // The box owns the effect, which paints the whole box faded and scaled during the transitions.
    m_effect = new PaletteBoxEffect(m_box);
    m_box->setGraphicsEffect(m_effect);

    auto* column = new QVBoxLayout(m_box);
    column->setContentsMargins(1, 1, 1, 1); // inside the border
    column->setSpacing(0);

    m_searchRow = new QWidget(m_box);
    m_searchRow->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(m_searchRow, {QStringLiteral("palette-search-row")});
    auto* searchLine = new QHBoxLayout(m_searchRow);
    searchLine->setContentsMargins(20, 16, 20, 17); // the last pixel is the bottom border
    searchLine->setSpacing(12);
    auto* magnifier = new QLabel(m_searchRow);
    magnifier->setPixmap(
        iconPixmap(QStringLiteral("search"), color::tx3, 16, qApp->devicePixelRatio()));
    magnifier->setFixedSize(16, 16);
    searchLine->addWidget(magnifier);
    m_search = new QLineEdit(m_searchRow);
    setStyleClass(m_search, {QStringLiteral("palette-search")});
    m_search->setPlaceholderText(QStringLiteral("Search notes or type a command…"));
    m_search->setFrame(false);
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colors = m_search->palette();
    colors.setColor(QPalette::PlaceholderText, color::tx3);
    m_search->setPalette(colors);
    searchLine->addWidget(m_search, 1);
    column->addWidget(m_searchRow);
    // Each edit goes through the throttle in onQueryEdited.
    connect(m_search, &QLineEdit::textChanged, this, &CommandPalette::onQueryEdited);

    m_results = new PaletteResultList(m_box);
    column->addWidget(m_results, 1);
    connect(m_results, &PaletteResultList::rowChosen, this, &CommandPalette::chooseRow);
    // Height changes animate only while the palette is fully shown; while opening or closing, the
    // box jumps to its new height.
    connect(m_results, &PaletteResultList::contentHeightChanged, this, [this] {
        placeBox(m_state == State::Shown ? Transition::Animated : Transition::Immediate);
    });
}

// Turns the store's notes into palette entries and binds each entry's action: the two commands by
// their id, every other entry to opening its note in the editor.
void CommandPalette::rebuildEntries(const QList<store::FileEntry>& notes) {
    QList<PaletteNote> paletteNotes;
    paletteNotes.reserve(notes.size());
    for (const store::FileEntry& note : notes)
        paletteNotes.append({note.name, note.path});
    QList<PaletteEntry> entries = paletteEntryList(paletteNotes);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        PaletteEntry& entry = entries[i];
        if (entry.id == u"new-note") {
            entry.action = [this] {
                async::detach(m_store.createFile(QStringLiteral("Untitled")));
            };
        } else if (entry.id == u"graph-view") {
            entry.action = [this] { m_store.setViewMode(store::ViewMode::Graph); };
        } else {
            // Maps the entry back to its note by subtracting commandEntryCount, so this holds only
            // while the command entries come first and the notes follow in the order passed to
            // paletteEntryList.
            const QString path = paletteNotes[i - commandEntryCount].path;
            entry.action = [this, path] {
                async::detach(m_store.openFile(path));
                m_store.setViewMode(store::ViewMode::Editor);
            };
        }
    }
    m_index = PaletteSearchIndex(std::move(entries));
    // The rows keep showing the query they showed, now over the new list.
    const int active = m_results->activeRow();
    // Uses m_rowsQuery rather than the field's text, so a search still waiting in the throttle is
    // not shown early; keepActiveRow keeps the old active row valid in the new rows.
    QList<PaletteRow> rows = m_index.rows(m_rowsQuery);
    const int kept = keepActiveRow(rows, active);
    m_results->setRows(&m_index.entries(), std::move(rows), kept);
}

// Reads through the rows on screen, so row numbers are those of the result list.
const PaletteEntry* CommandPalette::entryAt(int row) const {
    const QList<PaletteRow>& rows = m_results->rows();
    if (row < 0 || row >= rows.size() || rows[row].isHeader)
        return nullptr;
    return &m_index.entries()[rows[row].entry];
}

void CommandPalette::onQueryEdited() {
    // The first edit after a quiet spell shows at once; later ones wait for the throttle's
    // next turn, which always takes the latest text.
    if (m_throttle.isActive()) {
        // The timeout reads the field when it runs, so only a flag is kept, not the text.
        m_queryPending = true;
        return;
    }
    showRowsForQuery();
    m_throttle.start();
}

void CommandPalette::showRowsForQuery() {
    const QString query = m_search->text();
    // Remembered so rebuildEntries can show the same query over new entries; each new query starts
    // on its first result row.
    m_rowsQuery = query;
    QList<PaletteRow> rows = m_index.rows(query);
    const int first = firstResultRow(rows);
    m_results->setRows(&m_index.entries(), std::move(rows), first);
}

// Does nothing unless an edit is waiting; restarting the throttle makes the next edit wait a full
// interval, as a timeout would.
void CommandPalette::flushSearch() {
    if (!std::exchange(m_queryPending, false))
        return;
    showRowsForQuery();
    m_throttle.start(); // this was the throttle's turn
}

void CommandPalette::finishAnimations() {
    // Stopping the height animation leaves the box where it was, so its end height is set by hand.
    if (m_heightChange.state() == QAbstractAnimation::Running) {
        m_heightChange.stop();
        setBoxHeight(m_heightChange.endValue().toInt());
    }
    // Jumping the transition to its duration ends it, which runs the finished handler and settles
    // the state.
    if (m_transition.state() == QAbstractAnimation::Running)
        m_transition.setCurrentTime(m_transition.duration());
}

void CommandPalette::toggle() {
    if (isOpen())
        close();
    else
        open();
}

void CommandPalette::open() {
    if (isOpen())
        return;
    // Remembers where focus was so close can give it back. It is saved when the palette was hidden
    // or focus has moved outside it; a reopen during closing with focus still inside keeps the
    // widget saved before, and focus inside the palette is never saved.
    const bool wasHidden = m_state == State::Hidden;
    QWidget* focused = QApplication::focusWidget();
    if (wasHidden || !isAncestorOf(focused))
        m_focusBeforeOpening = isAncestorOf(focused) ? nullptr : focused;

    // Drops any throttled search and clears the field with its signals blocked, so the clear
    // starts none; the empty query's rows are then shown at once.
    m_throttle.stop();
    m_queryPending = false;
    {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    showRowsForQuery();
    // The state is set before the box is placed, so placeBox sees Opening and sizes the box
    // without animating.
    setState(State::Opening);
    setGeometry(parentWidget()->rect());
    placeBox(Transition::Immediate);
    show();
    m_search->setFocus(Qt::PopupFocusReason);
    // Animates from the current progress, so reopening during a close continues from the point the
    // box had faded to.
    animateTo(1, openingMs, easeOut());
}

void CommandPalette::close() {
    if (!isOpen())
        return;
    // A running height change would otherwise keep resizing the fading box.
    m_heightChange.stop();
    setState(State::Closing);
    if (m_search->hasFocus())
        m_search->clearFocus();
    // The QPointer turns null if the saved widget was deleted meanwhile, so focus only goes back
    // to a live widget.
    if (m_focusBeforeOpening)
        m_focusBeforeOpening->setFocus(Qt::PopupFocusReason);
    animateTo(0, closingMs, easeIn());
}

// Hidden is the only state with cleanup: the overlay hides, the field is cleared quietly and any
// pending search is dropped, so the next open starts empty.
void CommandPalette::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    if (state == State::Hidden) {
        hide();
        const QSignalBlocker quiet(m_search);
        m_search->clear();
        m_throttle.stop();
        m_queryPending = false;
    }
    emit stateChanged(state);
}

// Stopping first lets a new transition replace a running one, starting from m_progress, the value
// last applied.
void CommandPalette::animateTo(qreal progress, int durationMs, const QEasingCurve& easing) {
    m_transition.stop();
    m_transition.setStartValue(m_progress);
    m_transition.setEndValue(progress);
    m_transition.setDuration(durationMs);
    m_transition.setEasingCurve(easing);
    m_transition.start();
}

// The same progress is the box's opacity, 0 to 1, and the input of scaleAt.
void CommandPalette::applyProgress(qreal progress) {
    m_progress = progress;
    m_effect->setLook(progress, scaleAt(progress));
    update(); // the shadow follows the box
}

void CommandPalette::activateAbove() {
    m_results->setActiveRow(rowAbove(m_results->rows(), m_results->activeRow()));
}

void CommandPalette::activateBelow() {
    m_results->setActiveRow(rowBelow(m_results->rows(), m_results->activeRow()));
}

void CommandPalette::chooseActive() {
    chooseRow(m_results->activeRow());
}

// Only result rows run: headers and out-of-range rows do nothing and leave the palette open. The
// row becomes active before the action runs, so it shows as chosen while closing.
void CommandPalette::chooseRow(int row) {
    const PaletteEntry* entry = entryAt(row);
    if (!entry)
        return;
    m_results->setActiveRow(row);
    // The action may change the note list, which replaces the entries.
    const std::function<void()> action = entry->action;
    if (action)
        action();
    close();
}

// Takes the first entry whose shortcut is exactly one key equal to `key` ignoring case, and
// returns true for it even when that entry has no action.
bool CommandPalette::runShortcut(const QString& key) {
    for (const PaletteEntry& entry : m_index.entries()) {
        if (entry.shortcut.size() == 1 &&
            entry.shortcut.first().compare(key, Qt::CaseInsensitive) == 0) {
            const std::function<void()> action = entry.action;
            if (action)
                action();
            return true;
        }
    }
    return false;
}

int CommandPalette::boxHeightFor(int resultsHeight) const {
    // The 2 counts the one-pixel layout margin above and below; results past
    // PaletteResultList::maxHeight scroll instead of growing the box.
    return 2 + m_searchRow->sizeHint().height() + qMin(resultsHeight, PaletteResultList::maxHeight);
}

void CommandPalette::placeBox(Transition heightChange) {
    const int top = int(height() * boxTopShare + 0.5);
    // Centres the box with at least windowMargin on each side: a 500 px overlay gives a 468 px box
    // at x 16, and an overlay narrower than 32 px gives width 0.
    const int width = qMax(0, qMin(boxMaxWidth, this->width() - 2 * windowMargin));
    m_box->setGeometry((this->width() - width) / 2, top, width, m_box->height());
    const int target = boxHeightFor(m_results->contentHeight());
    // An immediate request while a height animation runs leaves that animation to finish instead
    // of jumping.
    if (heightChange == Transition::Animated && target != m_boxHeight) {
        m_heightChange.stop();
        m_heightChange.setStartValue(m_boxHeight);
        m_heightChange.setEndValue(target);
        m_heightChange.start();
    } else if (m_heightChange.state() != QAbstractAnimation::Running) {
        setBoxHeight(target);
    }
}

void CommandPalette::setBoxHeight(int height) {
    // m_boxHeight keeps the height asked for, which the next animation starts from, while the box
    // itself is cut to the room above the bottom margin: an 800 px overlay with the box at 113
    // allows at most 671 px.
    m_boxHeight = height;
    const int room = qMax(0, this->height() - m_box->y() - windowMargin);
    m_box->resize(m_box->width(), qMin(height, room));
    update();
}

void CommandPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The dimming covers the whole overlay at every progress; only the shadow follows the
    // progress.
    painter.fillRect(rect(), QColor(0, 0, 0, 0xa6));
    if (m_progress <= 0)
        return;
    // The box's shadow, 32 px down and 80 px soft, in black at 80 %: stacked rounded
    // rectangles whose opacity falls off towards the edge.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box = QRectF(m_box->geometry()).translated(0, shadowOffsetY);
    constexpr int steps = 20;
    // Each layer carries 1/20 of the shadow's opacity, so overlapping layers build up towards the
    // middle: at progress 1 each is int(10.2) = 10 of 255.
    const QColor layer(0, 0, 0, int(255 * 0.8 * m_progress / steps));
    painter.setBrush(layer);
    // Layers grow from 2 px to 40 px past the box, largest first, with their corner radii growing
    // to match.
    for (int i = steps; i >= 1; --i) {
        const qreal grow = shadowBlur / 2.0 * i / steps;
        painter.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), size::radiusLg + grow,
                                size::radiusLg + grow);
    }
}

void CommandPalette::keyPressEvent(QKeyEvent* event) {
    // Reaches here from the search field, which leaves Escape alone.
    if (isOpen() && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    event->accept(); // nothing under the overlay gets keys meant for the palette
}

// A press outside the box closes the palette; every mouse event is accepted so none falls through
// to widgets under the overlay.
void CommandPalette::mousePressEvent(QMouseEvent* event) {
    if (isOpen() && !m_box->geometry().contains(event->position().toPoint()))
        close();
    event->accept();
}

void CommandPalette::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void CommandPalette::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event) {
    // While hidden the geometry is left alone, since open sets it afresh.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_state != State::Hidden) {
        setGeometry(parentWidget()->rect());
        placeBox(Transition::Immediate);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zorel::ui::palette
