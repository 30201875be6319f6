#include "ui/editor/wiki_link_pointer.h"

#include "async/detach.h"
#include "editor/view/editor_view.h"
#include "store/vault_store.h"
#include "ui/editor/wiki_link_highlighter.h"
#include "ui/editor/wiki_link_preview.h"
#include "ui/editor/wiki_link_targets.h"

#include <QApplication>
#include <QMouseEvent>

namespace zorel::ui {

using editor::view::InlineDecoration;

namespace {

bool isMarker(const InlineDecoration& decoration) {
    return decoration.styleClass == WikiLinkHighlighter::markerLayer ||
           decoration.styleClass == WikiLinkHighlighter::hoverLayer;
}

bool sameMarker(const std::optional<InlineDecoration>& a,
                const std::optional<InlineDecoration>& b) {
    if (!a || !b)
        return !a && !b;
    return a->from == b->from && a->to == b->to && a->data == b->data;
}

} // namespace

WikiLinkPointer::WikiLinkPointer(editor::view::EditorView& editor, WikiLinkHighlighter& highlighter,
                                 store::VaultStore& store)
    : QObject(&editor), m_editor(editor), m_highlighter(highlighter), m_store(store) {
    m_delay.setSingleShot(true);
    m_delay.setInterval(previewDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &WikiLinkPointer::showPreview);
    // Presses anywhere in the application hide the preview, and one on a marker is taken,
    // before anything else sees them (the editor's own filters included).
    qApp->installEventFilter(this);
    // A change moves the text under a resting pointer: the marker there is looked up again
    // on its next move.
    connect(&editor, &editor::view::EditorView::documentChanged, this, [this] { pointAt({}); });
    connect(&editor, &editor::view::EditorView::documentReplaced, this, [this] { pointAt({}); });
}

WikiLinkPointer::~WikiLinkPointer() {
    delete m_preview;
}

WikiLinkPreview* WikiLinkPointer::preview() const {
    return m_preview;
}

bool WikiLinkPointer::eventFilter(QObject* watched, QEvent* event) {
    const bool onViewport = watched == m_editor.viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        hidePreview();
        if (!onViewport)
            break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto marker = m_editor.decorationAt(mouse->position().toPoint());
        if (!marker || !isMarker(*marker))
            break;
        // Taken here: the editor neither moves its cursor nor starts a selection.
        follow(marker->data.toString());
        return true;
    }
    case QEvent::ContextMenu:
        // The press on a marker was taken; so is the menu that a right press asks for.
        if (onViewport) {
            const auto* menu = static_cast<QContextMenuEvent*>(event);
            const auto marker = m_editor.decorationAt(menu->pos());
            if (marker && isMarker(*marker))
                return true;
        }
        break;
    case QEvent::MouseMove:
        if (onViewport) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            auto marker = mouse->buttons() == Qt::NoButton
                              ? m_editor.decorationAt(mouse->position().toPoint())
                              : std::nullopt;
            if (marker && !isMarker(*marker))
                marker.reset();
            pointAt(marker);
        }
        break;
    case QEvent::Leave:
        if (onViewport)
            pointAt({});
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WikiLinkPointer::pointAt(const std::optional<InlineDecoration>& marker) {
    if (sameMarker(marker, m_hovered))
        return;
    m_hovered = marker;
    m_highlighter.showHovered(marker);
    hidePreview();
    if (marker)
        m_delay.start();
}

void WikiLinkPointer::showPreview() {
    if (!m_hovered || !m_editor.isVisible())
        return;
    const QRect range = m_editor.rangeRect(m_hovered->from, m_hovered->to);
    if (range.isEmpty())
        return;
    QWidget* window = m_editor.window();
    if (!m_preview)
        m_preview = new WikiLinkPreview(window);
    const QRect anchor(m_editor.viewport()->mapTo(window, range.topLeft()), range.size());
    const QString target = m_hovered->data.toString();
    // Read from the notes as they are now: one created a moment ago already counts.
    m_preview->showFor(target, wikiPreviewText(m_store.state().allFiles, target), anchor);
}

void WikiLinkPointer::hidePreview() {
    m_delay.stop();
    if (m_preview)
        m_preview->hidePreview();
}

void WikiLinkPointer::follow(const QString& target) {
    pointAt({});
    if (const store::FileEntry* note = resolveWikiTarget(m_store.state().allFiles, target))
        async::detach(m_store.openFile(note->path));
    else if (!target.isEmpty())
        async::detach(m_store.createFile(target));
}

} // namespace zorel::ui
