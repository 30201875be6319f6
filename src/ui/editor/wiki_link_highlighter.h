#pragma once

#include "editor/commands/wiki_link_markers.h"
#include "editor/view/decorations.h"

#include <QObject>

#include <optional>

namespace zorel::editor::view {
class EditorView;
}

namespace zorel::ui {

// Shows every wiki link of an editor's document as a marker (`wikilink-marker`: accent text
// on a faint accent ground, a pointing hand) and keeps the markers up to date as the
// document changes, looking again only at the blocks a change touched. Lives as long as
// the editor; the pointer's hover look is a layer of its own (`showHovered`).
class WikiLinkHighlighter : public QObject {
    Q_OBJECT
public:
    static const QString markerLayer;
    static const QString hoverLayer;

    explicit WikiLinkHighlighter(editor::view::EditorView& editor);

    const editor::commands::WikiLinkMarkers& markers() const { return m_markers.markers(); }
    // The marker that covers a decoration found under the pointer, by its range.
    static editor::view::InlineDecoration
    markerDecoration(const editor::commands::WikiLinkMarker& marker);

    // Underlines the marker under the pointer on a stronger ground; none: no marker is.
    void showHovered(const std::optional<editor::view::InlineDecoration>& marker);

private:
    void showMarkers();
    // Shows anew the markers of the text block whose content is [from, to).
    void showMarkersIn(int from, int to);

    editor::view::EditorView& m_editor;
    editor::commands::WikiLinkMarkerSet m_markers;
};

} // namespace zorel::ui
