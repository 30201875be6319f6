#pragma once

#include "editor/commands/editor_session.h"
#include "editor/view/block_layouts.h"
#include "editor/view/coords.h"
#include "editor/view/decorations.h"
#include "editor/view/editor_painter.h"
#include "editor/view/editor_view_style.h"
#include "editor/view/image_cache.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace zorel::editor::view {

// The rich-text editor of one note: it draws the document, turns keys, typing, input
// methods, the mouse and the clipboard into changes of its editing session, and scrolls.
// The state changes only through `dispatch` (and the session calls that end there), so
// every change is drawn, mapped through the decorations and announced the same way.
//
// The widget is the scroll area: the document is a column at most `maxBodyWidth` wide,
// centred, under an optional header widget (the note's title) that scrolls with it.
class EditorView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int maxBodyWidth = 760;
    static constexpr int bodyPaddingTop = 56;
    static constexpr int bodyPaddingSide = 48;
    static constexpr int bodyPaddingBottom = 120;

    explicit EditorView(const Node& doc, QWidget* parent = nullptr, HistoryClock clock = {});
    ~EditorView() override;

    commands::EditorSession& session() { return m_session; }
    const EditorState& state() const { return m_session.state(); }

    // Applies a transaction to the state and shows the result. A transform that throws is
    // logged and dropped: the state stays as it was, and nothing typed before is lost.
    void dispatch(Transaction tr);
    // Runs an editing command against the current state; whether it applied.
    bool runCommand(const commands::Command& command);
    // Starts again from a document read from outside (the note changed on disk): a fresh
    // state and history. Not a change: `documentChanged` is not emitted.
    void replaceDocument(const Node& doc);
    // Gives the document the keyboard focus, keeping its selection.
    void focusDocument();

    // A widget above the document that scrolls with it; the view takes it over.
    void setHeader(QWidget* header);
    QWidget* header() const { return m_header; }

    // Decorations by layer (one layer per kind, such as wiki-link markers). Layers move
    // with every change of the document until their owner sets them anew. Only the blocks
    // whose decorations changed are painted again.
    void setDecorations(const QString& layer, InlineDecorations decorations);
    // Puts `fresh` in place of a layer's decorations that overlap [from, to) and keeps the
    // rest: for an owner that looked again only at the part of the document a change touched.
    void updateDecorations(const QString& layer, int from, int to, InlineDecorations fresh);
    const InlineDecorations& decorations(const QString& layer) const {
        return m_decorations.layer(layer).items();
    }
    // The decoration under a point of the viewport, if any.
    std::optional<InlineDecoration> decorationAt(QPoint viewportPoint) const;
    // The bounding box of a range of text in viewport coordinates (empty when not shown).
    QRect rangeRect(int from, int to) const;

    // Keys offered to another handler before the editor's own (the suggestion list).
    using KeyFilter = std::function<bool(QKeyEvent*)>;
    void setKeyFilter(KeyFilter filter) { m_keyFilter = std::move(filter); }

    // Where the document lies: the offset of document coordinates in the viewport.
    QPointF documentOrigin() const;
    QRect caretRect() const; // viewport coordinates
    const BlockLayouts& layouts() const { return *m_layouts; }
    const EditorViewStyle& editorStyle() const { return m_style; }
    // The placeholder an empty note shows ("Start writing…"), empty when none is shown.
    QString visiblePlaceholder() const;
    // Whether the caret is in the visible phase of its blink (tests look at it).
    bool caretShown() const { return m_caretOn && hasFocus(); }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    // The Edit menu's actions, for the editor with the focus.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();

signals:
    // After every change that leaves a different document; `changeApplied` first, with the
    // change, for those who follow the document piece by piece.
    void changeApplied(const zorel::editor::Transaction& change);
    void documentChanged();
    // After `replaceDocument`: a new document that no change leads to.
    void documentReplaced();
    // After every applied transaction (also selection moves and pending marks).
    void stateChanged();
    // First thing in the destructor: those who hold the view let go while it is whole.
    void closing();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class EditorViewInput;

    // Runs a call into the session; a transform fault is logged and dropped.
    void guarded(const std::function<void()>& call);
    void onApplied(const Transaction& tr, const EditorState& before);
    enum class Changed { SelectionOnly, Document };
    void afterStateChange(Changed changed);

    // Layout and scrolling.
    double documentTop() const;
    double columnLeft() const;
    double textWidth() const;
    void relayoutWidth();
    void layOutVisible();
    void updateScrollRange();
    void scrollToShow(const QRectF& documentRect);
    void ensureSelectionVisible();
    QPointF toDocument(QPointF viewportPoint) const;
    QPointF toViewport(QPointF documentPoint) const;
    void placeHeader();

    // Selection by keys and mouse: a target either moves the whole selection there or
    // extends it from its anchor.
    enum class SelectionChange { Move, Extend };
    bool moveByKey(QKeyEvent* event);
    void setTarget(const Target& target, SelectionChange change);
    Target headTarget() const;
    void extendDragSelection(QPointF viewportPoint);
    void autoScrollStep();

    // What to paint again: bands of the document, converted when the frame is updated.
    void damageDocument(double top, double bottom);
    void damageRange(int from, int to);
    void damageSelection(const Selection& selection);
    void damageAll();
    void damageDecorations(const std::vector<PositionRange>& ranges);
    void updateFrame();

    enum class ClipboardAction { Copy, Cut };
    void copyToClipboard(ClipboardAction action);
    void pasteFromClipboard();
    void restartCaretBlink();
    void updatePreedit();
    PaintInput paintInput() const;

    EditorViewStyle m_style;
    ImageCache m_images;
    std::unique_ptr<BlockLayouts> m_layouts;
    EditorPainter m_painter;
    commands::EditorSession m_session;

    DecorationLayers m_decorations;
    KeyFilter m_keyFilter;
    QPointer<QWidget> m_header;

    // The horizontal place that up and down keep across lines; reset by any other move.
    std::optional<double> m_goalX;
    bool m_keepGoalX = false;

    // Mouse selection.
    enum class Granularity { Character, Word, Block };
    Granularity m_granularity = Granularity::Character;
    bool m_selecting = false;
    std::optional<Target> m_selectStart;
    QPoint m_lastMousePos;
    QElapsedTimer m_lastDoubleClick;
    QPoint m_doubleClickPos;
    QTimer m_autoScroll;
    bool m_dragCandidate = false;
    QPoint m_pressPos;

    // Composition by an input method.
    QString m_preedit;
    int m_preeditCursor = 0;
    int m_preeditShownAt = -1;

    // Caret blink.
    QTimer m_caretTimer;
    bool m_caretOn = true;

    // Drag and drop.
    std::optional<QLineF> m_dropMarker;
    QTimer m_dropMarkerTimer;

    bool m_adjustingScroll = false;

    // The document as last painted, kept so that a change paints only what it changed.
    QImage m_frame;
    int m_frameScroll = 0;
    bool m_frameStale = true;
    // Bands of the document (top, bottom) to paint again, apart from one another so that two
    // changes far apart do not paint all that lies between them.
    std::vector<std::pair<double, double>> m_damage;
};

} // namespace zorel::editor::view
