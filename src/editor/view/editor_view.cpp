#include "editor/view/editor_view.h"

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

#include <cmath>

namespace zorel::editor::view {

Q_LOGGING_CATEGORY(editorLog, "zorel.ui")

namespace {

// Lines laid out beyond the bottom of the viewport, so that scrolling on finds them ready.
constexpr double layoutAhead = 400;
constexpr int scrollMargin = 24;

} // namespace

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

    m_layouts->setDocument(m_session.state().doc());
    m_session.setListener(
        [this](const Transaction& tr, const EditorState& before) { onApplied(tr, before); });

    m_caretTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        viewport()->update();
    });
    m_autoScroll.setInterval(30);
    connect(&m_autoScroll, &QTimer::timeout, this, &EditorView::autoScrollStep);
    m_dropMarkerTimer.setSingleShot(true);
    connect(&m_dropMarkerTimer, &QTimer::timeout, this, [this] {
        m_dropMarker.reset();
        viewport()->update();
    });
}

EditorView::~EditorView() = default;

// ---------------------------------------------------------------------------------------
// Changes

void EditorView::guarded(const std::function<void()>& call) {
    // The one place where a fault in a transform is caught: the change is dropped and the
    // editor goes on with the state it had, so unsaved text is never lost to a crash.
    try {
        call();
    } catch (const ReplaceError& error) {
        qCWarning(editorLog).noquote() << "Editor error: a change was dropped:" << error.message;
    } catch (const std::exception& error) {
        qCWarning(editorLog).noquote() << "Editor error: a change was dropped:" << error.what();
    }
}

void EditorView::dispatch(Transaction tr) {
    guarded([&] { m_session.apply(std::move(tr)); });
}

bool EditorView::runCommand(const commands::Command& command) {
    bool applied = false;
    guarded([&] { applied = m_session.run(command); });
    return applied;
}

void EditorView::replaceDocument(const Node& doc) {
    m_session.resetDocument(doc);
    m_preedit.clear();
    for (auto& layer : m_decorations)
        layer.clear();
    m_allDecorations.clear();
    afterStateChange(true);
}

void EditorView::focusDocument() {
    setFocus(Qt::OtherFocusReason);
}

void EditorView::onApplied(const Transaction& tr, const EditorState& before) {
    const bool docChanged = !before.doc().sameInstance(tr.doc());
    if (docChanged) {
        for (auto& layer : m_decorations)
            layer = mapDecorations(layer, tr.mapping());
    }
    if (!m_keepGoalX)
        m_goalX.reset();
    afterStateChange(docChanged);
    if (docChanged)
        emit documentChanged();
    emit stateChanged();
}

void EditorView::afterStateChange(bool docChanged) {
    if (docChanged) {
        m_layouts->setDocument(state().doc());
        m_allDecorations.clear();
        for (const auto& layer : std::as_const(m_decorations))
            m_allDecorations.insert(m_allDecorations.end(), layer.begin(), layer.end());
    }
    updateScrollRange();
    layOutVisible();
    if (hasFocus())
        ensureSelectionVisible();
    restartCaretBlink();
    if (hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
        QAccessibleTextCursorEvent moved(this, state().selection().head());
        QAccessible::updateAccessibility(&moved);
    }
    viewport()->update();
}

void EditorView::setDecorations(const QString& layer, InlineDecorations decorations) {
    std::sort(decorations.begin(), decorations.end(),
              [](const InlineDecoration& a, const InlineDecoration& b) { return a.from < b.from; });
    if (m_decorations.value(layer) == decorations)
        return;
    m_decorations.insert(layer, std::move(decorations));
    m_allDecorations.clear();
    for (const auto& each : std::as_const(m_decorations))
        m_allDecorations.insert(m_allDecorations.end(), each.begin(), each.end());
    viewport()->update();
}

std::optional<InlineDecoration> EditorView::decorationAt(QPoint viewportPoint) const {
    if (m_allDecorations.empty())
        return std::nullopt;
    const QPointF point = toDocument(viewportPoint);
    for (const InlineDecoration& decoration : m_allDecorations) {
        const auto rects = coords::textRangeRects(*m_layouts, decoration.from, decoration.to,
                                                  point.y() - 200, point.y() + 200);
        for (const QRectF& rect : rects)
            if (rect.adjusted(-decoration.horizontalPadding, 0, decoration.horizontalPadding, 0)
                    .contains(point))
                return decoration;
    }
    return std::nullopt;
}

QRect EditorView::rangeRect(int from, int to) const {
    const double top = verticalScrollBar()->value() - documentTop();
    QRectF bounds;
    for (const QRectF& rect :
         coords::textRangeRects(*m_layouts, from, to, top, top + viewport()->height()))
        bounds = bounds.united(rect);
    if (bounds.isNull())
        return {};
    return QRectF(toViewport(bounds.topLeft()), bounds.size()).toAlignedRect();
}

// ---------------------------------------------------------------------------------------
// Layout and scrolling

void EditorView::setHeader(QWidget* header) {
    delete m_header;
    m_header = header;
    if (header) {
        header->setParent(viewport());
        header->show();
    }
    relayoutWidth();
}

double EditorView::columnLeft() const {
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
        top += m_header->hasHeightForWidth() ? m_header->heightForWidth(width)
                                             : m_header->sizeHint().height();
    }
    return top;
}

QPointF EditorView::documentOrigin() const {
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
    const int height = int(documentTop()) - bodyPaddingTop;
    m_header->setGeometry(int(columnLeft()), bodyPaddingTop - verticalScrollBar()->value(), width,
                          height);
}

void EditorView::relayoutWidth() {
    m_layouts->setWidth(textWidth());
    updateScrollRange();
    layOutVisible();
    placeHeader();
    viewport()->update();
}

void EditorView::updateScrollRange() {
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
        const double shift = m_layouts->layOutRange(top, top + viewport()->height() + layoutAhead);
        updateScrollRange();
        if (std::abs(shift) < 0.5)
            break;
        m_adjustingScroll = true;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::round(shift)));
        m_adjustingScroll = false;
    }
    placeHeader();
}

void EditorView::scrollToShow(const QRectF& documentRect) {
    QScrollBar* bar = verticalScrollBar();
    const double top = documentRect.top() + documentTop();
    const double bottom = documentRect.bottom() + documentTop();
    const int height = viewport()->height();
    int value = bar->value();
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
    default:
        m_layouts->scrollCodeBlockTo(head);
        target = coords::caretRect(*m_layouts, head);
        break;
    }
    scrollToShow(target);
    layOutVisible();
}

QRect EditorView::caretRect() const {
    const QRectF rect = coords::caretRect(*m_layouts, state().selection().head());
    return QRectF(toViewport(rect.topLeft()), QSizeF(std::max(1.0, rect.width()), rect.height()))
        .toAlignedRect();
}

void EditorView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayoutWidth();
}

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
    input.caretShown = caretShown() && m_preedit.isEmpty();
    input.decorations = &m_allDecorations;
    if (!visiblePlaceholder().isEmpty()) {
        input.placeholderBlock = placeholderDecorations(state()).front().from;
        input.placeholderText = m_style.placeholder;
    }
    input.dropMarker = m_dropMarker;
    return input;
}

QString EditorView::visiblePlaceholder() const {
    if (!m_preedit.isEmpty())
        return {};
    for (const PlaceholderDecoration& placeholder : placeholderDecorations(state()))
        if (placeholder.visible)
            return m_style.placeholder;
    return {};
}

void EditorView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_style.background);
    const QPointF origin = documentOrigin();
    painter.translate(origin);
    const QRectF exposed = QRectF(event->rect()).translated(-origin);
    m_painter.paint(painter, *m_layouts, exposed, paintInput());
}

void EditorView::restartCaretBlink() {
    m_caretOn = true;
    const bool gap = state().selection().kind() == Selection::Kind::Gap;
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
