/*
 * Implements the note editor widget. Every session change passes through `guarded` and then the
 * listener `onApplied`, which maps the decorations, feeds the new document to the block layouts,
 * fixes the scroll range and scroll position, restarts the caret blink and marks what must be
 * painted again. Layout is lazy: `layOutVisible` lays out only the viewport plus a margin below
 * it, and moves the scroll position when blocks above it change height. Painting keeps one cached
 * frame image. On a scroll it is shifted in memory, and otherwise it is repainted only in damaged
 * bands, which are recorded in document coordinates and turned into viewport rows in
 * `updateFrame`. The caret, gap cursor and drop marker are painted over the frame on each paint
 * event.
 */
#include "editor/view/editor_view.h"

#include "editor/commands/line_geometry.h"
#include "editor/model/placeholder.h"
#include "editor/view/editor_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <cstring>

#include <cmath>
#include <limits>

namespace zorel::editor::view {

Q_LOGGING_CATEGORY(editorLog, "zorel.ui")

namespace {

// Moves an image's rows up (negative dy) or down, as scrolling moves what a frame shows.
void scrollImage(QImage& image, int dy) {
    // Rows that survive the shift: with height 100 and dy -30, rows 30..99 move to 0..69. When
    // |dy| reaches the height nothing survives, nothing is moved, and the caller repaints
    // everything.
    const int rows = image.height() - std::abs(dy);
    if (dy == 0 || rows <= 0)
        return;
    // Whole rows, padding included, are contiguous, so one memmove moves them all; source and
    // destination overlap, which is why it is memmove. The rows left uncovered keep stale pixels
    // and the caller marks them dirty.
    const qsizetype line = image.bytesPerLine();
    uchar* bits = image.bits();
    if (dy < 0)
        std::memmove(bits, bits + line * -dy, size_t(line * rows));
    else
        std::memmove(bits + line * dy, bits, size_t(line * rows));
}

// The visual lines of laid-out text, for the keys that act up to the start or end of a line.
class VisualLines : public commands::LineGeometry {
public:
    // Holds a reference to the view's own layouts, so it must not outlive them. The state argument
    // is ignored: lines come only from the current layout.
    explicit VisualLines(const BlockLayouts& layouts) : m_layouts(layouts) {}
    int lineStart(const EditorState&, int pos) const override {
        return coords::lineStart(m_layouts, pos);
    }
    int lineEnd(const EditorState&, int pos) const override {
        return coords::lineEnd(m_layouts, pos);
    }

private:
    const BlockLayouts& m_layouts;
};

// Lines laid out beyond the bottom of the viewport, so that scrolling on finds them ready.
constexpr double layoutAhead = 400;
// Pixels kept between a rectangle being brought into view and the viewport edge.
constexpr int scrollMargin = 24;

} // namespace

// The initialisers depend on declaration order: m_style and m_images come before m_layouts, and
// m_style before m_painter, so both are built before they are handed over.
EditorView::EditorView(const Node& doc, QWidget* parent, HistoryClock clock)
    : QAbstractScrollArea(parent), m_layouts(std::make_unique<BlockLayouts>(m_style, m_images)),
      m_painter(m_style), m_session(doc, std::move(clock)) {
    installEditorAccessibility();
    setObjectName(QStringLiteral("editor-scroll"));
    setProperty("class", QStringList{QStringLiteral("editor-scroll")});
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);

    // The layouts must hold the document before VisualLines, which queries them, is installed.
    m_layouts->setDocument(m_session.state().doc());
    m_session.setLineGeometry(std::make_shared<VisualLines>(*m_layouts));
    // From here on every applied transaction reaches onApplied, which is what draws and announces
    // it.
    m_session.setListener(
        [this](const Transaction& tr, const EditorState& before) { onApplied(tr, before); });

    m_caretTimer.setTimerType(Qt::CoarseTimer);
    // Each timeout flips the phase; restartCaretBlink sets the interval to half the flash time, so
    // one on and off cycle lasts the whole flash time.
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        viewport()->update();
    });
    // Only the interval is set here; the timer runs autoScrollStep once something starts it.
    m_autoScroll.setInterval(30);
    connect(&m_autoScroll, &QTimer::timeout, this, &EditorView::autoScrollStep);
    // Single shot: when it fires, the drop marker is removed and the viewport repainted.
    m_dropMarkerTimer.setSingleShot(true);
    connect(&m_dropMarkerTimer, &QTimer::timeout, this, [this] {
        m_dropMarker.reset();
        viewport()->update();
    });
}

EditorView::~EditorView() {
    // Emitted before any member is destroyed, so receivers can still use the view.
    emit closing();
}

// ---------------------------------------------------------------------------------------
// Changes

void EditorView::guarded(const std::function<void()>& call) {
    // The one place where a fault in a transform is caught: the change is dropped and the
    // editor goes on with the state it had, so unsaved text is never lost to a crash.
    try {
        // ReplaceError is caught before std::exception so that its own message is logged; anything
        // not derived from std::exception still propagates.
        call();
    } catch (const ReplaceError& error) {
        qCWarning(editorLog).noquote() << "Editor error: a change was dropped:" << error.message;
    } catch (const std::exception& error) {
        qCWarning(editorLog).noquote() << "Editor error: a change was dropped:" << error.what();
    }
}

void EditorView::dispatch(Transaction tr) {
    // The lambda runs synchronously inside guarded, so capturing tr by reference and moving from
    // it is sound.
    guarded([&] { m_session.apply(std::move(tr)); });
}

bool EditorView::runCommand(const commands::Command& command) {
    // Stays false when the command throws, so a dropped change reports as not applied.
    bool applied = false;
    guarded([&] { applied = m_session.run(command); });
    return applied;
}

void EditorView::replaceDocument(const Node& doc) {
    // Composition text and decorations refer to positions of the old document, and nothing maps
    // them into the new one, so both are cleared. damageAll forces the whole frame to be rebuilt.
    m_session.resetDocument(doc);
    m_preedit.clear();
    m_decorations.clear();
    damageAll();
    afterStateChange(Changed::Document);
    emit documentReplaced();
}

void EditorView::focusDocument() {
    setFocus(Qt::OtherFocusReason);
}

void EditorView::onApplied(const Transaction& tr, const EditorState& before) {
    // Compared by identity: a transaction that only moves the selection keeps the same document
    // instance.
    const bool docChanged = !before.doc().sameInstance(tr.doc());
    // Decorations are mapped before the layouts and the frame use them, so they follow the edited
    // text.
    if (docChanged)
        m_decorations.map(tr.mapping());
    // The goal column survives only when the caller set m_keepGoalX around the move (up and down
    // keys).
    if (!m_keepGoalX)
        m_goalX.reset();
    const Selection& selection = state().selection();
    // The old selection is mapped into the new document so that the old and new highlights are
    // damaged in the same coordinates.
    const Selection mappedBefore =
        docChanged ? before.selection().map(tr.doc(), tr.mapping()) : before.selection();
    afterStateChange(docChanged ? Changed::Document : Changed::SelectionOnly);
    // Both are damaged: the old one to erase its highlight, the new one to draw it.
    if (!(mappedBefore == selection)) {
        damageSelection(mappedBefore);
        damageSelection(selection);
    }
    if (docChanged) {
        emit changeApplied(tr);
        emit documentChanged();
    }
    emit stateChanged();
}

// Order matters: the layouts take the new document first, then the scroll range, the visible
// layout and the scroll to the selection each use the one before. Scrolling to the selection
// happens only with focus, so changes made to an unfocused editor do not scroll it.
void EditorView::afterStateChange(Changed changed) {
    if (changed == Changed::Document)
        m_layouts->setDocument(state().doc());
    updateScrollRange();
    layOutVisible();
    if (hasFocus())
        ensureSelectionVisible();
    restartCaretBlink();
    if (hasFocus()) {
        // Input methods and accessibility clients hear about the new caret only while this widget
        // has focus.
        QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
        QAccessibleTextCursorEvent moved(this, state().selection().head());
        QAccessible::updateAccessibility(&moved);
    }
    viewport()->update();
}

void EditorView::setDecorations(const QString& layer, InlineDecorations decorations) {
    // assign returns the ranges whose decorations differ, so only those blocks are repainted.
    damageDecorations(m_decorations.layer(layer).assign(std::move(decorations)));
}

void EditorView::updateDecorations(const QString& layer, int from, int to,
                                   InlineDecorations fresh) {
    damageDecorations(m_decorations.layer(layer).replace(from, to, std::move(fresh)));
}

void EditorView::damageDecorations(const std::vector<PositionRange>& ranges) {
    // Nothing changed, so no repaint is requested.
    if (ranges.empty())
        return;
    for (const auto& [from, to] : ranges)
        damageRange(from, to);
    viewport()->update();
}

std::optional<InlineDecoration> EditorView::decorationAt(QPoint viewportPoint) const {
    if (m_decorations.empty())
        return std::nullopt;
    // Only the decorations of the text blocks at that height can be under the point.
    const QPointF point = toDocument(viewportPoint);
    std::optional<InlineDecoration> found;
    // The band is one pixel high at the point, so only boxes at that height are visited; the early
    // return keeps the first match.
    m_layouts->forEachIn(point.y(), point.y() + 1, [&](const PlacedBox& placed) {
        if (found || placed.box->kind != BoxKind::Text)
            return;
        // Content starts one past the block's own position: a block at 10 holding 5 characters has
        // content 11..16.
        const int contentStart = placed.start + 1;
        const int contentEnd = contentStart + placed.box->node.content().size();
        m_decorations.forEachOverlapping(
            contentStart, contentEnd, [&](const InlineDecoration& decoration) {
                if (found)
                    return;
                const double pad = decoration.horizontalPadding;
                // A decoration is clipped to this block's content, and only its lines within 200
                // pixels of the point are measured. The padding widens each rectangle sideways
                // only.
                for (const QRectF& rect : coords::textRangeRects(
                         *m_layouts, std::max(decoration.from, contentStart),
                         std::min(decoration.to, contentEnd), point.y() - 200, point.y() + 200))
                    if (rect.adjusted(-pad, 0, pad, 0).contains(point)) {
                        found = decoration;
                        return;
                    }
            });
    });
    return found;
}

QRect EditorView::rangeRect(int from, int to) const {
    // The document y of the viewport's top edge, so only text in view contributes to the box.
    const double top = verticalScrollBar()->value() - documentTop();
    QRectF bounds;
    for (const QRectF& rect :
         coords::textRangeRects(*m_layouts, from, to, top, top + viewport()->height()))
        bounds = bounds.united(rect);
    // No rectangles in view gives a null union and an empty result.
    if (bounds.isNull())
        return {};
    return QRectF(toViewport(bounds.topLeft()), bounds.size()).toAlignedRect();
}

// ---------------------------------------------------------------------------------------
// Layout and scrolling

void EditorView::setHeader(QWidget* header) {
    // A previous header is deleted. m_header is a QPointer, so one already destroyed elsewhere is
    // null here.
    delete m_header;
    m_header = header;
    if (header) {
        // Parented to the viewport so that placeHeader can move it with the scroll.
        header->setParent(viewport());
        header->show();
    }
    // The header height changes documentTop, so the whole layout and scroll range are redone.
    relayoutWidth();
}

double EditorView::columnLeft() const {
    // With a 1000 px viewport the column is 760, so left = floor(240 / 2) + 48 = 168 and textWidth
    // is 664. At 80 px, textWidth is max(1, -16) = 1.
    const double column = std::min<double>(maxBodyWidth, viewport()->width());
    return std::floor((viewport()->width() - column) / 2) + bodyPaddingSide;
}

double EditorView::textWidth() const {
    const double column = std::min<double>(maxBodyWidth, viewport()->width());
    return std::max(1.0, column - 2 * bodyPaddingSide);
}

double EditorView::documentTop() const {
    double top = bodyPaddingTop;
    if (m_header) {
        const int width = int(textWidth());
        // Height for the text width when the header supports it, so wrapping headers get their
        // real height.
        top += m_header->hasHeightForWidth() ? m_header->heightForWidth(width)
                                             : m_header->sizeHint().height();
    }
    return top;
}

QPointF EditorView::documentOrigin() const {
    // Document y 0 sits at documentTop minus the scroll value, so the header and the padding
    // scroll away with the text.
    return QPointF(columnLeft(), documentTop() - verticalScrollBar()->value());
}

QPointF EditorView::toDocument(QPointF viewportPoint) const {
    return viewportPoint - documentOrigin();
}

QPointF EditorView::toViewport(QPointF documentPoint) const {
    return documentPoint + documentOrigin();
}

void EditorView::placeHeader() {
    if (!m_header)
        return;
    const int width = int(textWidth());
    // documentTop minus the padding is exactly the header's height, and its top moves with the
    // scroll value.
    const int height = int(documentTop()) - bodyPaddingTop;
    m_header->setGeometry(int(columnLeft()), bodyPaddingTop - verticalScrollBar()->value(), width,
                          height);
}

void EditorView::relayoutWidth() {
    // A new width reflows every block, so the whole frame is stale.
    damageAll();
    m_layouts->setWidth(textWidth());
    updateScrollRange();
    layOutVisible();
    placeHeader();
    viewport()->update();
}

void EditorView::updateScrollRange() {
    // For example, 56 + 1000 + 120 = 1176 with a 600 px viewport gives a range up to 576. A
    // document shorter than the viewport gives 0.
    const double total = documentTop() + m_layouts->height() + bodyPaddingBottom;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, int(std::ceil(total)) - viewport()->height()));
}

void EditorView::layOutVisible() {
    // Laying out what comes into view may change the heights of blocks that reach above
    // it; the scroll position follows, so that what the user looks at stays in place.
    for (int round = 0; round < 4; ++round) {
        const double top = verticalScrollBar()->value() - documentTop();
        // Lays out from the viewport top to 400 px past its bottom; the result is how far content
        // above that range moved.
        const double shift = m_layouts->layOutRange(top, top + viewport()->height() + layoutAhead);
        updateScrollRange();
        if (std::abs(shift) < 0.5)
            break;
        // The flag keeps scrollContentsBy from calling back into this loop while the position is
        // being corrected.
        m_adjustingScroll = true;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::round(shift)));
        m_adjustingScroll = false;
    }
    placeHeader();
}

void EditorView::scrollToShow(const QRectF& documentRect) {
    QScrollBar* bar = verticalScrollBar();
    // Converted to scroll-bar units by adding documentTop.
    const double top = documentRect.top() + documentTop();
    const double bottom = documentRect.bottom() + documentTop();
    const int height = viewport()->height();
    int value = bar->value();
    // The top test runs first, so a rectangle taller than the viewport shows its top. For example,
    // with value 100, height 600 and bottom 700, value becomes 700 + 24 - 600 = 124.
    if (top - scrollMargin < value)
        value = int(std::floor(top - scrollMargin));
    else if (bottom + scrollMargin > value + height)
        value = int(std::ceil(bottom + scrollMargin - height));
    if (value != bar->value())
        bar->setValue(value);
}

void EditorView::ensureSelectionVisible() {
    const Selection& selection = state().selection();
    const int head = selection.head();
    const double viewTop = verticalScrollBar()->value() - documentTop();
    // Lays out around the head first, so that the rectangles read below come from a real layout,
    // and corrects the scroll by the height change above.
    const double shift = m_layouts->layOutAt(head, viewTop);
    updateScrollRange();
    if (std::abs(shift) >= 0.5) {
        m_adjustingScroll = true;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::round(shift)));
        m_adjustingScroll = false;
    }
    QRectF target;
    switch (selection.kind()) {
    case Selection::Kind::Node:
        target = coords::blockRect(*m_layouts, selection.from());
        break;
    case Selection::Kind::Gap:
        target = coords::gapRect(*m_layouts, head);
        break;
    // Text and All selections both land here and show the caret at the head, after the layouts are
    // asked to scroll a code block to it.
    default:
        m_layouts->scrollCodeBlockTo(head);
        target = coords::caretRect(*m_layouts, head);
        break;
    }
    scrollToShow(target);
    // Scrolling may have brought unlaid blocks into view.
    layOutVisible();
}

QRect EditorView::caretRect() const {
    const QRectF rect = coords::caretRect(*m_layouts, state().selection().head());
    // Width at least 1, so a zero-width caret still gives a non-empty rectangle.
    return QRectF(toViewport(rect.topLeft()), QSizeF(std::max(1.0, rect.width()), rect.height()))
        .toAlignedRect();
}

void EditorView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayoutWidth();
}

// The offsets are ignored: the frame is shifted in updateFrame by comparing scroll values, not by
// moving widget contents.
void EditorView::scrollContentsBy(int, int) {
    if (!m_adjustingScroll)
        layOutVisible();
    placeHeader();
    viewport()->update();
}

// ---------------------------------------------------------------------------------------
// Painting

PaintInput EditorView::paintInput() const {
    const Selection& selection = state().selection();
    PaintInput input;
    input.selectionKind = selection.kind();
    input.selectionFrom = selection.from();
    input.selectionTo = selection.to();
    input.caretPos = selection.head();
    // The caret is hidden while a composition is shown.
    input.caretShown = caretShown() && m_preedit.isEmpty();
    input.decorations = &m_decorations;
    if (!visiblePlaceholder().isEmpty()) {
        // visiblePlaceholder is non-empty only after finding a placeholder decoration, so front()
        // has an element here.
        input.placeholderBlock = placeholderDecorations(state()).front().from;
        input.placeholderText = m_style.placeholder;
    }
    input.dropMarker = m_dropMarker;
    return input;
}

// ---------------------------------------------------------------------------------------
// What to paint again

void EditorView::damageDocument(double top, double bottom) {
    // Past a handful of bands one that holds them all paints about as much, more cheaply.
    constexpr size_t mostBands = 16;
    // Sixteen bands or more collapse, with the new one, into one: bands 0..50 and 900..950 plus a
    // new 400..410 become 0..950.
    if (m_damage.size() >= mostBands) {
        for (const auto& [bandTop, bandBottom] : m_damage) {
            top = std::min(top, bandTop);
            bottom = std::max(bottom, bandBottom);
        }
        m_damage.clear();
    }
    m_damage.emplace_back(top, bottom);
}

// The blocks that hold a range of positions.
void EditorView::damageRange(int from, int to) {
    const auto first = m_layouts->boxAt(from);
    const auto last = m_layouts->boxAt(to);
    // A missing first box starts at 0 and a missing last box reaches to infinity. min and max
    // allow either order, and 2 px is added on each side.
    const double top = first ? first->origin.y() : 0;
    const double bottom =
        last ? last->origin.y() + last->box->height : std::numeric_limits<double>::infinity();
    damageDocument(std::min(top, bottom) - 2, std::max(top, bottom) + 2);
}

void EditorView::damageSelection(const Selection& selection) {
    switch (selection.kind()) {
    case Selection::Kind::All:
        // Selecting all repaints everything from the top padding down.
        damageDocument(-bodyPaddingTop, std::numeric_limits<double>::infinity());
        break;
    case Selection::Kind::Node:
    case Selection::Kind::Text:
        // An empty text selection has no highlight, and a gap cursor lives in the overlay, so
        // neither damages the frame.
        if (!selection.empty())
            damageRange(selection.from(), selection.to());
        break;
    case Selection::Kind::Gap:
        break;
    }
}

void EditorView::damageAll() {
    // Only a flag: the frame is rebuilt at the next updateFrame.
    m_frameStale = true;
}

// Brings the cached frame up to date: moves it by what was scrolled since, and paints again
// what changed (in the document, the selection or the decorations) or came into view.
void EditorView::updateFrame() {
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize pixels = viewport()->size() * ratio;
    const int scroll = verticalScrollBar()->value();
    const QRect area = viewport()->rect();
    QRegion dirty;
    // The frame is in device pixels and is rebuilt whenever it is stale or the size or pixel ratio
    // changed.
    if (m_frameStale || m_frame.size() != pixels || m_frame.devicePixelRatio() != ratio) {
        m_frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(ratio);
        dirty = area;
        m_frameStale = false;
    } else if (scroll != m_frameScroll) {
        // Scrolling down 30 in a 600 px viewport moves the image up 30 * ratio pixels and leaves
        // rows 570..600 dirty.
        const int dy = scroll - m_frameScroll;
        if (std::abs(dy) < area.height()) {
            scrollImage(m_frame, int(std::round(-dy * ratio)));
            dirty += dy > 0 ? QRect(0, area.height() - dy, area.width(), dy)
                            : QRect(0, 0, area.width(), -dy);
        } else {
            dirty = area;
        }
    }
    m_frameScroll = scroll;
    // Height changes found by the layouts join the recorded damage.
    if (auto band = m_layouts->takeDamage())
        damageDocument(band->first, band->second);
    const double offset = documentTop() - scroll;
    for (const auto& [bandTop, bandBottom] : m_damage) {
        // Clamped to just outside the viewport so that an infinite bottom becomes a finite
        // rectangle; toAlignedRect rounds outward.
        const double top = std::clamp(bandTop + offset, -1.0, double(area.height()) + 1);
        const double bottom = std::clamp(bandBottom + offset, -1.0, double(area.height()) + 1);
        if (top < bottom)
            dirty += QRectF(0, top, area.width(), bottom - top).toAlignedRect();
    }
    m_damage.clear();
    dirty &= area;
    if (dirty.isEmpty())
        return;
    QPainter painter(&m_frame);
    const QPointF origin = documentOrigin();
    PaintInput input = paintInput();
    // The caret and the drop marker stay out of the cached frame, since paintEvent draws them
    // fresh each time.
    input.caretShown = false;
    input.dropMarker.reset();
    // Band by band: the blocks between two damaged bands keep what they show.
    for (const QRect& band : dirty) {
        painter.save();
        painter.setClipRect(band);
        // The background fill happens before the translation, so it uses viewport coordinates like
        // the clip.
        painter.fillRect(band, m_style.background);
        painter.translate(origin);
        m_painter.paint(painter, *m_layouts, QRectF(band).translated(-origin), input);
        painter.restore();
    }
}

QString EditorView::visiblePlaceholder() const {
    // Only an empty first paragraph can show it: most notes are ruled out without a walk
    // through the document.
    const Node& doc = state().doc();
    const Node& first = doc.firstChild();
    // Cheap checks first: a composition, a first block that is not an empty paragraph, or an
    // anchor past that block rules the placeholder out.
    if (!m_preedit.isEmpty() || first.type() != NodeType::Paragraph ||
        first.content().size() != 0 || state().selection().anchor() > first.nodeSize())
        return {};
    for (const PlaceholderDecoration& placeholder : placeholderDecorations(state()))
        if (placeholder.visible)
            return m_style.placeholder;
    return {};
}

void EditorView::paintEvent(QPaintEvent* event) {
    // The frame must be current before it is copied.
    updateFrame();
    QPainter painter(viewport());
    const qreal ratio = m_frame.devicePixelRatio();
    const QRect rect = event->rect();
    // The source rectangle is scaled by the ratio because the frame is stored in device pixels.
    painter.drawImage(rect.topLeft(), m_frame,
                      QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    // The caret, the gap cursor and the drop marker come and go with every blink; they are
    // drawn over the frame, never into it.
    painter.translate(documentOrigin());
    m_painter.paintOverlay(painter, *m_layouts, paintInput());
}

void EditorView::restartCaretBlink() {
    // Every restart begins in the visible phase, so the caret shows right after each change.
    m_caretOn = true;
    const bool gap = state().selection().kind() == Selection::Kind::Gap;
    // A gap cursor blinks at the style's own period, text at the platform flash time. A period of
    // 0 or no focus stops the timer.
    const int flash = gap ? m_style.gapCursorPeriodMs : QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_caretTimer.start(flash / 2);
    else
        m_caretTimer.stop();
}

void EditorView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartCaretBlink();
    viewport()->update();
}

void EditorView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_caretTimer.stop();
    viewport()->update();
}

bool EditorView::event(QEvent* event) {
    // Tab and Shift+Tab reach the keymap first (they indent list items); only keys it
    // leaves alone move the focus on.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab is sent to keyPressEvent before Qt's focus chain sees it; the base class gets it
        // only when left unaccepted.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            if (key->isAccepted())
                return true;
            return QAbstractScrollArea::event(event);
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys the editor handles itself are not taken away by the window's shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting a ShortcutOverride makes Qt deliver these keys as key presses here instead of
        // firing window shortcuts.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
            key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

} // namespace zorel::editor::view
