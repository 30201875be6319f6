/*
 * Lays out small documents at width 400, paints them into an image filled with the editor's ground
 * colour, and reads pixels back. The checks cover the caret, the selection, the code block, quote
 * and rule grounds, list markers and the placeholder. Painted does the layout and painting in its
 * constructor, so each test only picks points or counts pixels that differ from the ground.
 */
#include "editor/view/coords.h"
#include "editor/view/editor_painter.h"
#include "editor/view/image_cache.h"

#include "builder.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace zorel::editor::view {
namespace {

using namespace zorel::editor::test;

// A document laid out and painted into an image of the editor's ground colour.
struct Painted {
    EditorViewStyle style;
    ImageCache images;
    BlockLayouts layouts{style, images};
    QImage frame;

    explicit Painted(const Node& doc, const PaintInput& input = {}) {
        layouts.setWidth(400);
        layouts.setDocument(doc);
        layouts.layOutRange(0, 1e9);
        // The frame leaves a margin of 20 to the right of the layout's width and below its height.
        frame = QImage(420, int(layouts.height()) + 20, QImage::Format_RGB32);
        frame.fill(style.background);
        QPainter painter(&frame);
        EditorPainter(style).paint(painter, layouts, QRectF(frame.rect()), input);
    }
    QColor at(QPointF point) const { return frame.pixelColor(point.toPoint()); }
    // How many pixels of a rectangle differ from the ground.
    int ink(const QRectF& rect) const {
        int count = 0;
        // The rectangle is rounded outward to whole pixels and kept inside the image.
        const QRect r = rect.toAlignedRect().intersected(frame.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += frame.pixelColor(x, y) != style.background;
        return count;
    }
};

TEST(EditorPainterTest, TheCaretShowsOnlyInItsVisiblePhase) {
    const Doc d = doc(p("ab<a>cd"));
    PaintInput input;
    input.caretPos = d.tag("a");
    input.selectionFrom = input.selectionTo = d.tag("a");
    Painted hidden(d.node, input);
    // caretShown is off for the first frame, so only the second frame draws the caret.
    input.caretShown = true;
    Painted shown(d.node, input);
    const QRectF caret = coords::caretRect(shown.layouts, d.tag("a"));
    // Floor plus half a pixel samples the centre of the pixel column where the caret begins.
    const QPointF middle(std::floor(caret.left()) + 0.5, caret.center().y());
    EXPECT_EQ(shown.at(middle), shown.style.caret);
    EXPECT_NE(hidden.at(middle), hidden.style.caret);
}

TEST(EditorPainterTest, SelectedTextLiesOnTheSelectionColour) {
    const Doc d = doc(p("<a>some selected words<b> and more"));
    PaintInput input;
    input.selectionFrom = d.tag("a");
    input.selectionTo = d.tag("b");
    Painted painted(d.node, input);
    const auto rects = coords::textRangeRects(painted.layouts, d.tag("a"), d.tag("b"), 0, 1e9);
    ASSERT_EQ(rects.size(), 1u);
    // Between the top of the line box and the text: pure selection over the ground.
    const QColor expected = [&] {
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(painted.style.background);
        QPainter p(&one);
        p.fillRect(0, 0, 1, 1, painted.style.selection);
        p.end();
        return one.pixelColor(0, 0);
    }();
    // Two right and one down from the rectangle's corner lies above the glyphs but inside the
    // selection.
    EXPECT_EQ(painted.at(rects[0].topLeft() + QPointF(2, 1)), expected);
    const QPointF after(rects[0].right() + 40, rects[0].top() + 1);
    EXPECT_EQ(painted.at(after), painted.style.background);
}

TEST(EditorPainterTest, CodeBlocksQuotesAndRulesHaveTheirGrounds) {
    const Doc d = doc(pre("<c>let x = 1;"), blockquote(p("<q>quoted")), hr(), p("after"));
    Painted painted(d.node);
    const auto code = painted.layouts.textBlockAt(d.tag("c"));
    ASSERT_TRUE(code);
    const QPointF codeCorner(std::round(code->origin.x()), std::round(code->origin.y()));
    // Six in from the rounded corner lies on the code ground; halfway along the top edge lies on
    // its border.
    EXPECT_EQ(painted.at(codeCorner + QPointF(6, 6)), painted.style.codeBlockGround);
    EXPECT_EQ(painted.at(codeCorner + QPointF(code->box->width / 2, 0)), painted.style.borderLight);

    const auto quoted = painted.layouts.textBlockAt(d.tag("q"));
    const auto quote = painted.layouts.boxAt(d.tag("q") - 1);
    ASSERT_TRUE(quoted && quote);
    // Stepping back by the text box's place inside the quote, then by the quote's padding, gives
    // the quote box's origin.
    const QPointF quoteOrigin = quoted->origin - QPointF(quoted->box->x, quoted->box->y) -
                                QPointF(quote->box->padding.left(), quote->box->padding.top());
    // One pixel in from the left edge is the accent bar; eight in is the quote's ground.
    EXPECT_EQ(painted.at(QPointF(std::round(quoteOrigin.x()) + 1, quoteOrigin.y() + 4)),
              painted.style.accent);
    EXPECT_EQ(painted.at(quoteOrigin + QPointF(8, 4)), painted.style.quoteGround);

    const auto rule = painted.layouts.nextLeafBox(d.tag("q") + 7, 1);
    ASSERT_TRUE(rule);
    const double middle = std::round(rule->origin.y() + rule->box->height / 2);
    EXPECT_EQ(painted.at(QPointF(rule->origin.x() + 50, middle)), painted.style.borderLight);
}

TEST(EditorPainterTest, OrderedListsNumberFromTheirStart) {
    const Doc fromOne = doc(ol(li(p("<i>item"))));
    const Doc fromThree = doc(olFrom(3, li(p("<i>item"))));
    const Doc bullets = doc(ul(li(p("<i>item"))));
    Painted one(fromOne.node), three(fromThree.node), bullet(bullets.node);
    const auto item = one.layouts.textBlockAt(fromOne.tag("i"));
    ASSERT_TRUE(item);
    // The strip left of the item's text, where markers are drawn.
    const QRectF markers(0, item->origin.y(), item->origin.x() - 2, item->box->height);
    EXPECT_GT(one.ink(markers), 10);
    EXPECT_GT(bullet.ink(markers), 10);
    // A list starting at 3 paints a different marker than one starting at 1, and bullets differ
    // from numbers.
    EXPECT_NE(one.frame.copy(markers.toAlignedRect()), three.frame.copy(markers.toAlignedRect()));
    EXPECT_NE(one.frame.copy(markers.toAlignedRect()), bullet.frame.copy(markers.toAlignedRect()));
}

TEST(EditorPainterTest, APlaceholderShowsInTheEmptyFirstParagraph) {
    const Doc d = doc(p());
    PaintInput input;
    Painted empty(d.node, input);
    input.placeholderBlock = 0;
    input.placeholderText = QStringLiteral("Start writing…");
    Painted placeholder(d.node, input);
    // Without placeholder settings the empty paragraph's first line has no ink; with them, the
    // placeholder text shows there.
    const QRectF line(0, 0, 200, 30);
    EXPECT_EQ(empty.ink(line), 0);
    EXPECT_GT(placeholder.ink(line), 20);
}

} // namespace
} // namespace zorel::editor::view
