/*
 * Turns view coordinates and keyboard moves into document targets by walking the box tree that
 * BlockLayouts keeps. A point is mapped down through the containers to a text offset, a node or a
 * gap cursor between blocks. Caret, gap, block and selection rectangles are mapped back from
 * positions to document coordinates. Up, down, left and right moves stay inside a text block while
 * its layout allows and otherwise cross to the next leaf box through crossBoundary. A position in
 * a text block counts its content from `start + 1`, past the block's own opening token.
 */
#include "editor/view/coords.h"

#include "editor/model/selection.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace zorel::editor::view::coords {

namespace {

constexpr double gapCursorWidth = 20;

// The top-left of the laid-out text in document coordinates: the box's border origin moved in by
// its padding, and left by its sideways scroll, so that a scrolled code block's offsets still line
// up.
QPointF textOrigin(const PlacedBox& placed) {
    const BlockBox& box = *placed.box;
    return placed.origin + QPointF(box.padding.left() - box.scrollX, box.padding.top());
}

// The child of a container that a point at height `y` (content coordinates) belongs to: the
// one it is over, or, in the space between two, the nearer one.
int childIndexNear(const BlockBox& container, double y) {
    // Needs at least one child. childIndexAtY may answer one past the last child, so it is
    // clamped. In the space above a child, the nearer edge wins and ties go to the lower child.
    // For example, with the block above ending at 100, the next one starting at 120 and y = 108, 8
    // < 12 picks the upper one.
    const auto& children = container.children;
    const int count = int(children.size());
    int index = std::min(container.childIndexAtY(y), count - 1);
    if (index > 0 && y < children[size_t(index)]->y) {
        const BlockBox& above = *children[size_t(index - 1)];
        if (y - (above.y + above.height) < children[size_t(index)]->y - y)
            --index;
    }
    return index;
}

bool validGap(const BlockLayouts& layouts, int pos) {
    // The range check comes before resolve, so that resolve only ever sees positions from 0 to the
    // document's content size.
    const Node& doc = layouts.root().node;
    if (pos < 0 || pos > doc.content().size())
        return false;
    return Selection::isValidGap(doc.resolve(pos));
}

Target enterText(const PlacedBox& placed, int dir, std::optional<double> goalX) {
    const BlockBox& box = *placed.box;
    // For a block starting at 10 with nodeSize 7, the content runs from 11 to 16.
    const int contentStart = placed.start + 1;
    const int contentEnd = placed.start + box.node.nodeSize() - 1;
    if (!box.text || !goalX)
        return {Target::Kind::Text, dir > 0 ? contentStart : contentEnd};
    const TextBlockLayout& text = *box.text;
    // Coming down, it lands on the first line; coming up, on the last. The goal x is taken
    // relative to the text, and y is the middle of that line.
    const int line = dir > 0 ? 0 : text.lineCount() - 1;
    const double x = *goalX - textOrigin(placed).x();
    const double y = (text.lineTop(line) + text.lineBottom(line)) / 2;
    return {Target::Kind::Text, contentStart + text.offsetAt(QPointF(x, y))};
}

// Where a move that leaves a block or gap at `boundary` goes: a gap cursor right there when
// it may stand there, else the next block in the direction.
std::optional<Target> crossBoundary(const BlockLayouts& layouts, int boundary, int dir,
                                    std::optional<double> goalX, bool gapHere) {
    // Only a move away from a selected node asks for a gap here. A move from text or from a gap
    // steps straight into the next block.
    if (gapHere && validGap(layouts, boundary))
        return Target{Target::Kind::Gap, boundary};
    const auto next = layouts.nextLeafBox(boundary, dir);
    if (!next)
        return std::nullopt;
    if (next->box->kind == BoxKind::Text)
        return enterText(*next, dir, goalX);
    return Target{Target::Kind::Node, next->start};
}

std::optional<Target> vertical(const BlockLayouts& layouts, const Target& from, double goalX,
                               int dir) {
    // For a gap target the boundary is the gap position itself.
    int boundary = from.pos;
    bool gapHere = false;
    if (from.kind == Target::Kind::Text) {
        const auto block = layouts.textBlockAt(from.pos);
        if (!block)
            return std::nullopt;
        if (block->box->text) {
            const TextBlockLayout& text = *block->box->text;
            const int offset = from.pos - block->start - 1;
            // One line further in the move's direction. Only when that line is outside the block
            // does the move leave it.
            const int line = text.lineIndexAt(offset) + dir;
            if (line >= 0 && line < text.lineCount()) {
                const double x = goalX - textOrigin(*block).x();
                const double y = (text.lineTop(line) + text.lineBottom(line)) / 2;
                return Target{Target::Kind::Text, block->start + 1 + text.offsetAt(QPointF(x, y))};
            }
        }
        // Leaving a text block goes from its end downwards and from its start upwards.
        boundary = dir > 0 ? block->start + block->box->node.nodeSize() : block->start;
    } else if (from.kind == Target::Kind::Node) {
        const auto block = layouts.boxAt(from.pos);
        // A selected node is left from its end when moving down and from its start when moving up.
        // A gap may stand at either edge.
        if (dir > 0 && block)
            boundary = block->start + block->box->node.nodeSize();
        gapHere = true;
    }
    return crossBoundary(layouts, boundary, dir, goalX, gapHere);
}

} // namespace

Target targetAt(const BlockLayouts& layouts, QPointF point) {
    // `origin` is the top-left of the current container's content and `contentStart` the document
    // position of its first child. Both start at the root, where the content begins at 0.
    const BlockBox* container = &layouts.root();
    QPointF origin(container->padding.left(), container->padding.top());
    int contentStart = 0;
    while (!container->children.empty()) {
        // Between two blocks, or past the last, where no text is near: a gap cursor when one
        // may stand there.
        const double y = point.y() - origin.y();
        const int over = container->childIndexAtY(y);
        const auto& children = container->children;
        const bool pastLast = over == int(children.size());
        // The point is in the space above child `over`, or below the last child. The gap there
        // sits at that child's start, or at the container's content end.
        if (pastLast || y < children[size_t(over)]->y) {
            const int boundary = pastLast ? contentStart + container->node.content().size()
                                          : contentStart + children[size_t(over)]->offset;
            if (validGap(layouts, boundary))
                return {Target::Kind::Gap, boundary};
        }
        const int index = childIndexNear(*container, y);
        const BlockBox& child = *container->children[size_t(index)];
        const QPointF childOrigin = origin + QPointF(child.x, child.y);
        const int start = contentStart + child.offset;
        if (child.kind == BoxKind::Text) {
            // Only the box and origin matter to textOrigin, so depth is left at 0.
            const PlacedBox placed{&child, childOrigin, start, 0, container, index};
            // Text that has not been laid out yet answers its content start.
            const int offset = child.text ? child.text->offsetAt(point - textOrigin(placed)) : 0;
            return {Target::Kind::Text, start + 1 + offset};
        }
        if (child.kind != BoxKind::Container)
            return {Target::Kind::Node, start};
        container = &child;
        origin = childOrigin + QPointF(child.padding.left(), child.padding.top());
        // Going into a child container skips its opening token: its content starts one past where
        // the child starts.
        contentStart = start + 1;
    }
    // An empty container answers a text position at the start of its content.
    return {Target::Kind::Text, contentStart};
}

QRectF caretRect(const BlockLayouts& layouts, int pos) {
    const auto block = layouts.textBlockAt(pos);
    if (!block)
        return QRectF(0, 0, 0, EditorViewStyle::rem * 1.2);
    const QPointF origin = textOrigin(*block);
    if (!block->box->text)
        return QRectF(origin, QSizeF(0, EditorViewStyle::rem * 1.2));
    return block->box->text->caretRect(pos - block->start - 1).translated(origin);
}

QRectF gapRect(const BlockLayouts& layouts, int pos) {
    // A one-pixel bar 2 above the leaf block that starts at the gap. Otherwise it goes 2 below the
    // leaf block before the gap, or at the origin when there is neither.
    if (const auto after = layouts.nextLeafBox(pos, 1); after && after->start == pos)
        return QRectF(after->origin.x(), after->origin.y() - 2, gapCursorWidth, 1);
    if (const auto before = layouts.nextLeafBox(pos, -1))
        return QRectF(before->origin.x(), before->origin.y() + before->box->height + 2,
                      gapCursorWidth, 1);
    return QRectF(0, 0, gapCursorWidth, 1);
}

QRectF blockRect(const BlockLayouts& layouts, int pos) {
    const auto block = layouts.boxAt(pos);
    if (!block)
        return {};
    const BlockBox& box = *block->box;
    double width = box.width;
    // A loaded image narrower than its box is outlined at the image's own width.
    if (box.kind == BoxKind::Image && !box.image.isNull())
        width = std::min(box.width, box.image.deviceIndependentSize().width());
    return QRectF(block->origin, QSizeF(width, box.height));
}

std::vector<QRectF> textRangeRects(const BlockLayouts& layouts, int from, int to, double top,
                                   double bottom) {
    std::vector<QRectF> rects;
    layouts.forEachIn(top, bottom, [&](const PlacedBox& placed) {
        const BlockBox& box = *placed.box;
        if (box.kind != BoxKind::Text || !box.text)
            return;
        const int contentStart = placed.start + 1;
        const int contentEnd = placed.start + box.node.nodeSize() - 1;
        // Skips blocks the range does not reach, and empty ranges. The range's ends are then
        // clamped to the block's content and made relative to it.
        if (to < contentStart || from > contentEnd || (from == to))
            return;
        const int localFrom = std::max(from, contentStart) - contentStart;
        const int localTo = std::min(to, contentEnd) - contentStart;
        const QPointF origin = textOrigin(placed);
        for (QRectF rect : box.text->rangeRects(localFrom, localTo)) {
            // A selection that runs on past a block shows that it takes in the break.
            if (to > contentEnd && localTo == box.text->length() &&
                rect.bottom() >= box.text->height() - 0.5)
                rect.setRight(rect.right() + 4);
            rects.push_back(rect.translated(origin));
        }
    });
    return rects;
}

std::optional<Target> lineAbove(const BlockLayouts& layouts, const Target& from, double goalX) {
    return vertical(layouts, from, goalX, -1);
}

std::optional<Target> lineBelow(const BlockLayouts& layouts, const Target& from, double goalX) {
    return vertical(layouts, from, goalX, 1);
}

int lineStart(const BlockLayouts& layouts, int pos) {
    const auto block = layouts.textBlockAt(pos);
    if (!block)
        return pos;
    // Before layout, the whole block counts as one line.
    if (!block->box->text)
        return block->start + 1;
    const TextBlockLayout& text = *block->box->text;
    return block->start + 1 + text.lineStart(text.lineIndexAt(pos - block->start - 1));
}

int lineEnd(const BlockLayouts& layouts, int pos) {
    const auto block = layouts.textBlockAt(pos);
    if (!block)
        return pos;
    if (!block->box->text)
        return block->start + block->box->node.nodeSize() - 1;
    const TextBlockLayout& text = *block->box->text;
    return block->start + 1 + text.lineEnd(text.lineIndexAt(pos - block->start - 1));
}

std::optional<Target> horizontal(const BlockLayouts& layouts, const Target& from, int dir,
                                 Step step) {
    int boundary = from.pos;
    bool gapHere = false;
    if (from.kind == Target::Kind::Text) {
        const auto block = layouts.textBlockAt(from.pos);
        if (!block)
            return std::nullopt;
        const int offset = from.pos - block->start - 1;
        const int length = block->box->node.content().size();
        // Still room to move inside the block. At its first or last offset the move leaves the
        // block instead.
        if ((dir > 0 && offset < length) || (dir < 0 && offset > 0)) {
            int next = offset + dir;
            if (block->box->text) {
                const TextBlockLayout& text = *block->box->text;
                const auto mode =
                    step == Step::Word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
                // Content offsets and layout offsets differ, so the step is taken in layout
                // offsets and converted back. The result is clamped to the content.
                const int layoutOffset = text.toLayoutOffset(offset);
                next = text.fromLayoutOffset(
                    dir > 0 ? text.layout().nextCursorPosition(layoutOffset, mode)
                            : text.layout().previousCursorPosition(layoutOffset, mode));
                // Inside kept source the layout's step lands back where it started: the
                // source is passed as one piece.
                if (next == offset)
                    next = offset + dir;
            }
            return Target{Target::Kind::Text, block->start + 1 + std::clamp(next, 0, length)};
        }
        boundary = dir > 0 ? block->start + block->box->node.nodeSize() : block->start;
    } else if (from.kind == Target::Kind::Node) {
        const auto block = layouts.boxAt(from.pos);
        if (dir > 0 && block)
            boundary = block->start + block->box->node.nodeSize();
        gapHere = true;
    }
    // No goal x across blocks: entering a text block lands at its content start going right and
    // its end going left.
    return crossBoundary(layouts, boundary, dir, std::nullopt, gapHere);
}

std::pair<int, int> blockContentAt(const BlockLayouts& layouts, int pos) {
    const auto block = layouts.textBlockAt(pos);
    // Outside a text block the answer is the empty range at the position.
    if (!block)
        return {pos, pos};
    return {block->start + 1, block->start + block->box->node.nodeSize() - 1};
}

std::pair<int, int> wordAt(const BlockLayouts& layouts, int pos) {
    const auto block = layouts.textBlockAt(pos);
    if (!block)
        return {pos, pos};
    const int contentStart = block->start + 1;
    const QString text = block->box->node.textBetween(0, block->box->node.content().size(),
                                                      QString(), QStringLiteral("\n"));
    const int offset = std::clamp(pos - contentStart, 0, int(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    auto isWordChar = [&](int i) {
        return i >= 0 && i < text.size() && (text.at(i).isLetterOrNumber() || text.at(i) == u'_');
    };
    // A word that the position is in or touches; otherwise the run of other characters.
    const bool inWord = isWordChar(offset) || isWordChar(offset - 1);
    int from = offset;
    int to = offset;
    if (inWord) {
        while (isWordChar(from - 1))
            --from;
        while (isWordChar(to))
            ++to;
    } else {
        finder.setPosition(offset);
        // Away from words, the range is the run between the nearest word boundaries around the
        // offset. A failed search (-1) falls back to the start or end of the text.
        const qsizetype before = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
        finder.setPosition(offset);
        const qsizetype after = finder.toNextBoundary();
        from = int(std::max<qsizetype>(0, before));
        to = int(after < 0 ? text.size() : after);
    }
    return {contentStart + from, contentStart + to};
}

} // namespace zorel::editor::view::coords
