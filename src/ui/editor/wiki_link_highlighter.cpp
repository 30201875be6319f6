/*
 * Keeps a wiki-link marker set built from the editor's document and turns each marker into an
 * inline decoration on the marker layer. The whole layer is redrawn at construction and when the
 * document is replaced. After an applied change, only the ranges that the marker set's apply
 * reports are redrawn. A second layer holds a restyled copy of the hovered marker; the pointer
 * sets and clears it through showHovered.
 */
#include "ui/editor/wiki_link_highlighter.h"

#include "editor/view/editor_view.h"
#include "ui/theme/tokens.h"

namespace zorel::ui {

using editor::view::InlineDecoration;
using editor::view::InlineDecorations;

const QString WikiLinkHighlighter::markerLayer = QStringLiteral("wikilink-marker");
const QString WikiLinkHighlighter::hoverLayer = QStringLiteral("wikilink-hover");

namespace {

const QColor markerGround(0xa7, 0x8b, 0xfa, 0x1a);
// Laid over the marker's own ground, this makes the "#a78bfa40" of a hovered marker.
const QColor hoverGround(0xa7, 0x8b, 0xfa, 0x2a);

} // namespace

WikiLinkHighlighter::WikiLinkHighlighter(editor::view::EditorView& editor)
    : QObject(&editor), m_editor(editor), m_markers(editor.state().doc()) {
    connect(&editor, &editor::view::EditorView::changeApplied, this,
            [this](const editor::Transaction& change) {
                // Markers that only moved with the text were moved by the editor already;
                // only the blocks whose markers changed are shown anew.
                for (const auto& [from, to] : m_markers.apply(change))
                    showMarkersIn(from, to);
            });
    connect(&editor, &editor::view::EditorView::documentReplaced, this, [this] {
        m_markers.reset(m_editor.state().doc());
        showMarkers();
    });
    showMarkers();
}

// The marker's target goes into data, which the pointer reads back to follow or preview the link.
// The pointer tells markers apart by their range together with this data.
InlineDecoration
WikiLinkHighlighter::markerDecoration(const editor::commands::WikiLinkMarker& marker) {
    InlineDecoration decoration;
    decoration.from = marker.from;
    decoration.to = marker.to;
    decoration.styleClass = markerLayer;
    decoration.foreground = theme::color::accent;
    decoration.background = markerGround;
    decoration.horizontalPadding = 4;
    decoration.radius = 4;
    decoration.pointingHand = true;
    decoration.data = marker.target;
    return decoration;
}

// Replaces the whole marker layer. The list is reserved to the marker count because each marker
// yields exactly one decoration.
void WikiLinkHighlighter::showMarkers() {
    InlineDecorations decorations;
    decorations.reserve(m_markers.markers().size());
    for (const editor::commands::WikiLinkMarker& marker : m_markers.markers())
        decorations.push_back(markerDecoration(marker));
    m_editor.setDecorations(markerLayer, std::move(decorations));
}

void WikiLinkHighlighter::showMarkersIn(int from, int to) {
    InlineDecorations decorations;
    for (const editor::commands::WikiLinkMarker& marker : m_markers.markersIn(from, to))
        decorations.push_back(markerDecoration(marker));
    m_editor.updateDecorations(markerLayer, from, to, std::move(decorations));
}

// The copy keeps the marker's range and target, so the hover decoration covers exactly that
// marker. With no marker, an empty list is set, which clears the hover layer.
void WikiLinkHighlighter::showHovered(const std::optional<InlineDecoration>& marker) {
    InlineDecorations hovered;
    if (marker) {
        InlineDecoration look = *marker;
        look.styleClass = hoverLayer;
        look.foreground = QColor();
        look.background = hoverGround;
        look.underline = true;
        hovered.push_back(look);
    }
    m_editor.setDecorations(hoverLayer, std::move(hovered));
}

} // namespace zorel::ui
