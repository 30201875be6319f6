#pragma once

#include "editor/view/block_layouts.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <utility>
#include <vector>

namespace zorel::editor::view {

// Where a point or a move lands: a text position, or a block that cannot hold the cursor
// (an image or a rule), which is then selected as a whole.
struct Target {
    enum class Kind { Text, Node, Gap };
    Kind kind;
    int pos; // the text position, or the position before the block, or the gap

    bool operator==(const Target&) const = default;
};

// Mapping between document positions and points of the laid-out document. Points are in
// document coordinates (the top-left of the first block is the origin). Every function
// expects the blocks it looks at to be laid out; where one is not, it answers with the
// block's start.
namespace coords {

// The position a click at the point means.
Target targetAt(const BlockLayouts& layouts, QPointF point);
// The caret's rectangle at a text position.
QRectF caretRect(const BlockLayouts& layouts, int pos);
// Where a gap cursor at a position between blocks is drawn: a line at the top edge of the
// block after it (or the bottom edge of the block before it).
QRectF gapRect(const BlockLayouts& layouts, int pos);
// The rectangle of the block that starts at a position (an image or a rule).
QRectF blockRect(const BlockLayouts& layouts, int pos);
// The rectangles covering the text between two positions, block by block and line by
// line, within [top, bottom).
std::vector<QRectF> textRangeRects(const BlockLayouts& layouts, int from, int to, double top,
                                   double bottom);

// The target one visual line up (dir -1) or down (+1) from a position, at the horizontal
// place `goalX`. Lines of wrapped text count, and blocks follow one another in document
// order; an image or rule on the way is selected. No value at the document's edge.
std::optional<Target> lineAbove(const BlockLayouts& layouts, const Target& from, double goalX);
std::optional<Target> lineBelow(const BlockLayouts& layouts, const Target& from, double goalX);

// The start and end of the visual line that holds a text position.
int lineStart(const BlockLayouts& layouts, int pos);
int lineEnd(const BlockLayouts& layouts, int pos);

// One character (a whole grapheme cluster) or one word to the left (dir -1) or right
// (+1), crossing into the next block at a block's edge. No value at the document's edge.
enum class Step { Character, Word };
std::optional<Target> horizontal(const BlockLayouts& layouts, const Target& from, int dir,
                                 Step step);

// The word around a text position (the position itself when it touches no word), and the
// whole content of the text block that holds it.
std::pair<int, int> wordAt(const BlockLayouts& layouts, int pos);
std::pair<int, int> blockContentAt(const BlockLayouts& layouts, int pos);

} // namespace coords

} // namespace zorel::editor::view
