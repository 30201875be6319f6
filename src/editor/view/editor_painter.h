#pragma once

#include "editor/model/selection.h"
#include "editor/view/block_layouts.h"
#include "editor/view/decorations.h"
#include "editor/view/editor_view_style.h"

#include <QLineF>
#include <QRectF>

#include <optional>

class QPainter;

namespace zorel::editor::view {

// Everything besides the blocks that a frame shows.
struct PaintInput {
    Selection::Kind selectionKind = Selection::Kind::Text;
    int selectionFrom = 0;
    int selectionTo = 0;
    bool caretShown = false; // the caret (or gap cursor) is in its visible blink phase
    int caretPos = 0;        // the head of the selection
    const DecorationLayers* decorations = nullptr;
    // The placeholder of an empty note, drawn at the start of the block at this position.
    std::optional<int> placeholderBlock;
    QString placeholderText;
    std::optional<QLineF> dropMarker;
};

// Paints a laid-out document into a QPainter: block grounds, list markers, text with its
// marks and decorations, pictures, the selection and the caret. A plain class, so that tests
// paint into an image and look at the pixels.
class EditorPainter {
public:
    explicit EditorPainter(const EditorViewStyle& style) : m_style(style) {}

    // Paints what lies in `exposed` (document coordinates; the painter is set up so that
    // document coordinates land where they belong), and over it what `paintOverlay` paints.
    void paint(QPainter& painter, const BlockLayouts& layouts, const QRectF& exposed,
               const PaintInput& input) const;
    // What changes without the document changing, drawn over the rest: the caret (in its
    // visible phase), the gap cursor and the drop marker.
    void paintOverlay(QPainter& painter, const BlockLayouts& layouts,
                      const PaintInput& input) const;

private:
    void paintBox(QPainter& painter, const BlockLayouts& layouts, const PlacedBox& placed,
                  const PaintInput& input) const;
    void paintText(QPainter& painter, const PlacedBox& placed, const PaintInput& input) const;
    void paintListMarker(QPainter& painter, const PlacedBox& item) const;
    void paintSourceLabel(QPainter& painter, const PlacedBox& placed) const;
    void paintTaskBox(QPainter& painter, const TextBlockLayout& text, QPointF origin,
                      bool done) const;
    void paintImage(QPainter& painter, const PlacedBox& placed) const;
    void paintSelectedBlocks(QPainter& painter, const BlockLayouts& layouts, const QRectF& exposed,
                             const PaintInput& input) const;

    const EditorViewStyle& m_style;
};

} // namespace zorel::editor::view
