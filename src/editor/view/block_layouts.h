#pragma once

#include "editor/model/node.h"
#include "editor/view/block_box.h"
#include "editor/view/editor_view_style.h"

#include <QPointF>

#include <functional>
#include <limits>
#include <optional>

namespace zorel::editor::view {

class ImageCache;

// A box found in the layout, with where it stands: the top-left of its border edge in
// document coordinates, the document position where its node starts, and how many
// containers hold it.
struct PlacedBox {
    const BlockBox* box;
    QPointF origin;
    int start;
    int depth;
    const BlockBox* parent;
    int index; // among the parent's children
};

// The layout of a whole document: a tree of boxes mirroring its blocks. Text is laid out
// only where it is shown (elsewhere heights are estimates) and kept across changes for every
// block the new document shares with the old one.
class BlockLayouts {
public:
    BlockLayouts(const EditorViewStyle& style, ImageCache& images);
    ~BlockLayouts();

    // Takes the next document, keeping the boxes of every block it shares with the last.
    void setDocument(const Node& doc);
    // The width of the text column. Text is laid out again as it comes into view.
    void setWidth(double width);
    double width() const { return m_width; }
    // The height of the whole document, estimates included.
    double height() const { return m_root ? m_root->height : 0; }
    const BlockBox& root() const { return *m_root; }

    // Lays out every block that lies between two heights (document coordinates). Returns how
    // far content that began above `top` moved, so that a view can keep what it shows in
    // place.
    double layOutRange(double top, double bottom);
    // Lays out the text block that holds a position, wherever it is.
    double layOutAt(int pos, double viewTop);

    // Scrolls the code block that holds a text position sideways, so that the caret there
    // is in view.
    void scrollCodeBlockTo(int pos);
    // Scrolls the code block under a point sideways by `dx`; whether it moved.
    bool scrollCodeBlockBy(int pos, double dx);
    // Shows text being composed by an input method at a text position; empty text stops.
    void setPreedit(int pos, const QString& text);

    // The band of the document (top and bottom, in document coordinates) that changed in
    // looks since the last call: what a view must paint again. The bottom may be infinite.
    std::optional<std::pair<double, double>> takeDamage();

    // Every box that reaches into [top, bottom), parents before their children.
    void forEachIn(double top, double bottom,
                   const std::function<void(const PlacedBox&)>& visit) const;
    // The innermost box whose node holds the position (strictly inside it, for containers),
    // or the leaf box that starts there.
    std::optional<PlacedBox> boxAt(int pos) const;
    // The text block whose content holds the position.
    std::optional<PlacedBox> textBlockAt(int pos) const;
    // The text blocks and leaf blocks next to a box in document order (dir -1 or +1).
    std::optional<PlacedBox> nextLeafBox(int pos, int dir) const;

private:
    enum class Quoting { Outside, Inside }; // whether a box sits in a quote
    std::unique_ptr<BlockBox> makeBox(const Node& node, Quoting quoting);
    bool reconcile(BlockBox& box, const Node& node, double top);
    void reconcileChildren(BlockBox& box, const Node& node, double contentTop);
    void measureLeaf(BlockBox& box);
    bool markTightItems(BlockBox& list);
    void placeChild(BlockBox& container, int index);
    void arrange(BlockBox& container, int fromIndex);
    double arrangeChanged(BlockBox& container, int from, int to);
    double shiftFrom(BlockBox& container, int index);
    void updateHeight(BlockBox& container);
    void resize(BlockBox& box, double width);
    double layOutChildren(BlockBox& container, double contentTop, double top, double bottom);
    double layOutAtIn(BlockBox& container, double contentTop, int contentStart, int pos,
                      double viewTop);
    // Changes the text block at a position (the change tells whether it changed anything)
    // and places everything after it again.
    void changeTextBlockAt(int pos, const std::function<bool(BlockBox&, int contentStart)>& change);
    void changeIn(BlockBox& container, double contentTop, int contentStart, int pos,
                  const std::function<bool(BlockBox&, int contentStart)>& change);
    bool layOutLeaf(BlockBox& box);
    double estimateTextHeight(const BlockBox& box) const;
    BlockLook lookFor(const BlockBox& box) const;

    void damage(double top, double bottom);
    void releaseText(BlockBox& container, double contentTop, double top, double bottom);

    const EditorViewStyle& m_style;
    ImageCache& m_images;
    int m_layoutsSinceSweep = 0;
    double m_damageTop = std::numeric_limits<double>::infinity();
    double m_damageBottom = -std::numeric_limits<double>::infinity();
    std::unique_ptr<BlockBox> m_root;
    double m_width = 600;
};

} // namespace zorel::editor::view
