#pragma once

#include "editor/model/node.h"
#include "editor/view/text_block_layout.h"

#include <QImage>
#include <QMarginsF>

#include <memory>
#include <vector>

namespace zorel::editor::view {

// What a box draws: laid-out text, other boxes, a rule or a picture.
enum class BoxKind { Text, Container, Rule, Image };

// The layout of one block of the document. Boxes mirror the block tree and are kept across
// changes for every node the new document shares with the old one, so a keystroke lays out
// only the block it changed. Geometry is relative to the parent's content area.
struct BlockBox {
    explicit BlockBox(Node of) : node(std::move(of)) {}

    Node node;
    BoxKind kind = BoxKind::Container;

    // Where the node starts within its parent's content (a document offset).
    int offset = 0;
    // Placement of the box (its border edge) in the parent's content area.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Space kept free above and below; between siblings the larger of the two counts.
    double marginTop = 0;
    double marginBottom = 0;
    // Containers, code blocks: the content area within the box.
    QMarginsF padding;

    std::vector<std::unique_ptr<BlockBox>> children;
    // Inside a quote: text is quieter there.
    bool quoted = false;
    // A list item of a tight list (its blocks sit close together).
    bool tightItem = false;

    // Text blocks: the laid-out text, or none while the height is only an estimate.
    std::unique_ptr<TextBlockLayout> text;
    // Code blocks: how far the text is scrolled sideways.
    double scrollX = 0;
    // Images: the picture scaled to the box, null when it cannot be shown.
    QImage image;
    bool imageLoaded = false;

    bool needsLayout() const {
        return (kind == BoxKind::Text && !text) || (kind == BoxKind::Image && !imageLoaded);
    }
    double contentLeft() const { return x + padding.left(); }
    double contentTop() const { return y + padding.top(); }
    double contentWidth() const { return width - padding.left() - padding.right(); }
    // The index of the child at a content offset, or the last one before it.
    int childIndexAtOffset(int offset) const;
    // The index of the first child whose box reaches below `y` (content coordinates).
    int childIndexAtY(double y) const;
};

} // namespace zorel::editor::view
