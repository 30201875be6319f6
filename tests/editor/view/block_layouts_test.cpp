/*
 * Drives BlockLayouts, which keeps a tree of block boxes whose text is laid out only when asked.
 * setDocument builds boxes with estimated heights, and layOutRange lays out the text in a vertical
 * band and returns a shift. A later setDocument keeps the text layouts of unchanged blocks. The
 * tests check which boxes hold text, where boxes stand, scroll anchoring, re-wrapping and
 * agreement with fresh layouts.
 */
#include "editor/view/block_layouts.h"
#include "editor/view/image_cache.h"

#include "builder.h"

#include <gtest/gtest.h>

#include <random>

namespace zorel::editor::view {
namespace {

using namespace zorel::editor::test;

// Paragraphs of one to five phrases, so that narrow columns wrap them differently.
Node manyParagraphs(int count) {
    std::vector<Node> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back(Node::create(
            NodeType::Paragraph, {},
            Fragment(
                {Node::text(QStringLiteral("Paragraph %1 says ").arg(i).repeated(i % 5 + 1))})));
    return Node::create(NodeType::Doc, {}, Fragment(blocks));
}

// Counts text boxes that currently hold a laid-out text, over the whole tree. Boxes never laid
// out, or released, count zero.
int laidOutTextBlocks(const BlockBox& box) {
    int count = box.kind == BoxKind::Text && box.text ? 1 : 0;
    for (const auto& child : box.children)
        count += laidOutTextBlocks(*child);
    return count;
}

struct Layouts {
    EditorViewStyle style;
    ImageCache images;
    // style and images are declared first, so they are constructed before layouts, which is made
    // from them; members are built in declaration order.
    BlockLayouts layouts{style, images};
    explicit Layouts(const Node& doc, double width = 600) {
        layouts.setWidth(width);
        layouts.setDocument(doc);
    }
};

TEST(BlockLayoutsTest, LaysOutOnlyTheTextThatIsShown) {
    Layouts l(manyParagraphs(2000));
    // setDocument alone lays out no text, and the height is an estimate above 20 per paragraph.
    EXPECT_EQ(laidOutTextBlocks(l.layouts.root()), 0);
    const double estimated = l.layouts.height();
    EXPECT_GT(estimated, 2000 * 20);

    // Only the paragraphs in the first 600 units get text: more than 5 and fewer than 40 of the
    // 2000.
    l.layouts.layOutRange(0, 600);
    const int shown = laidOutTextBlocks(l.layouts.root());
    EXPECT_GT(shown, 5);
    EXPECT_LT(shown, 40);
}

TEST(BlockLayoutsTest, AChangeLaysOutOnlyTheBlockItChanged) {
    const Node before = manyParagraphs(50);
    Layouts l(before);
    l.layouts.layOutRange(0, 1e9);
    std::vector<const TextBlockLayout*> texts;
    for (const auto& child : l.layouts.root().children)
        texts.push_back(child->text.get());

    // Summing the sizes of the first five paragraphs reaches the position before the sixth.
    // Starting from 2 instead of 0 puts the cursor after its first character.
    int insideFifth = 2;
    for (int i = 0; i < 5; ++i)
        insideFifth += before.child(i).nodeSize();
    EditorState state = EditorState::create(before, Selection::cursor(before, insideFifth));
    Transaction tr = state.tr();
    tr.insertText(QStringLiteral("typed"));
    const Node after = tr.doc();
    l.layouts.setDocument(after);

    const auto& children = l.layouts.root().children;
    ASSERT_EQ(children.size(), texts.size());
    // Unchanged blocks keep the very same text layout object. Only the edited sixth paragraph,
    // index 5, has no text until the next layOutRange.
    for (size_t i = 0; i < children.size(); ++i) {
        if (i == 5)
            EXPECT_EQ(children[i]->text, nullptr);
        else
            EXPECT_EQ(children[i]->text.get(), texts[i]) << i;
    }
    l.layouts.layOutRange(0, 1e9);
    EXPECT_NE(children[5]->text, nullptr);
}

TEST(BlockLayoutsTest, BoxesStandAtTheirDocumentPositionsAndBelowEachOther) {
    const Doc d = doc(h1("<h>Title"), p("<p>one"), ul(li(p("<i>item")), li(p("<j>two"))),
                      blockquote(p("<q>quoted")), hr(), p("<e>end"));
    Layouts l(d.node);
    l.layouts.layOutRange(0, 1e9);
    double previousBottom = -1;
    for (const char* tag : {"h", "p", "i", "j", "q", "e"}) {
        SCOPED_TRACE(tag);
        const auto block = l.layouts.textBlockAt(d.tag(tag));
        ASSERT_TRUE(block);
        // Each tag sits at the start of its block's text, one past the block's start position.
        EXPECT_EQ(block->start + 1, d.tag(tag));
        EXPECT_GT(block->origin.y(), previousBottom);
        previousBottom = block->origin.y() + block->box->height;
    }
    // Items and quoted text are indented; the rule is a box of its own.
    EXPECT_GT(l.layouts.textBlockAt(d.tag("i"))->origin.x(), 10);
    EXPECT_GT(l.layouts.textBlockAt(d.tag("q"))->origin.x(), 10);
    const auto rule = l.layouts.nextLeafBox(d.tag("q") + 3, 1);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->box->kind, BoxKind::Rule);
}

TEST(BlockLayoutsTest, ContentAboveTheViewThatGrowsTellsHowFarToScroll) {
    // At width 90 paragraphs wrap onto many lines, so laid-out heights can differ from the
    // estimates and shifts occur.
    Layouts l(manyParagraphs(400), 90);
    const auto& root = l.layouts.root();
    // Jump to the end: what lies above stays estimated. Scrolling up then lays out blocks
    // that reach above each new top; what follows them moves by exactly the shift reported,
    // so that a view moving by it keeps showing the same text.
    double top = l.layouts.height() - 300;
    l.layouts.layOutRange(top, top + 300);
    int shifted = 0;
    while (top > 1000) {
        top -= 250;
        const int straddling = root.childIndexAtY(top);
        // Only a block reaching above the new top can move what follows it, so steps without one
        // are skipped.
        if (root.children[size_t(straddling)]->y >= top)
            continue;
        const double nextBefore = root.children[size_t(straddling + 1)]->y;
        const double shift = l.layouts.layOutRange(top, top + 250);
        EXPECT_DOUBLE_EQ(root.children[size_t(straddling + 1)]->y, nextBefore + shift);
        shifted += shift != 0;
        // Moving the top by the shift keeps the view on the same text for the next step up.
        top += shift;
    }
    EXPECT_GT(shifted, 3);
}

TEST(BlockLayoutsTest, NarrowerColumnsWrapTextOntoMoreLines) {
    const Doc d = doc(p("a paragraph long enough to wrap when the column gets narrow"));
    Layouts l(d.node, 2000);
    l.layouts.layOutRange(0, 1e9);
    const double wide = l.layouts.height();
    l.layouts.setWidth(120);
    l.layouts.layOutRange(0, 1e9);
    EXPECT_GT(l.layouts.height(), 2 * wide);
}

} // namespace
} // namespace zorel::editor::view

namespace zorel::editor::view {
namespace {

// Compares two box trees node by node, with tops and heights within 1e-6. The path, such as
// doc/3/0, names the box that differs. An ASSERT failure ends only the current call of the
// recursion.
void expectSameGeometry(const BlockBox& kept, const BlockBox& fresh, const QString& path) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_EQ(kept.kind, fresh.kind);
    ASSERT_TRUE(kept.node == fresh.node);
    EXPECT_EQ(kept.offset, fresh.offset);
    EXPECT_NEAR(kept.y, fresh.y, 1e-6);
    EXPECT_NEAR(kept.height, fresh.height, 1e-6);
    ASSERT_EQ(kept.children.size(), fresh.children.size());
    for (size_t i = 0; i < kept.children.size(); ++i)
        expectSameGeometry(*kept.children[i], *fresh.children[i], path + u'/' + QString::number(i));
}

// Whatever the changes, the layout kept across them is the layout made afresh for the
// document they lead to.
TEST(BlockLayoutsTest, KeptLayoutsMatchFreshOnesAfterManyChanges) {
    const Doc start = doc(h1("Title"), p("one two three"), ul(li(p("item")), li(p("other"))),
                          blockquote(p("quoted"), p("more")), pre("code\nlines"), hr(),
                          ol(li(p("first"), ul(li(p("nested"))))), p("end"));
    EditorState state = EditorState::create(start.node);
    Layouts kept(state.doc(), 300);
    kept.layouts.layOutRange(0, 1e9);
    // A fixed seed makes the 300 edits the same on every run.
    std::mt19937 random(11);
    for (int step = 0; step < 300; ++step) {
        const Node& docNow = state.doc();
        const int size = docNow.content().size();
        const Selection at = Selection::near(docNow.resolve(int(random() % size)));
        Transaction tr = state.tr();
        tr.setSelection(at);
        switch (random() % 4) {
        case 0:
            tr.insertText(QStringLiteral("typed words "));
            break;
        case 1:
            if (canSplit(tr.doc(), at.from()))
                tr.split(at.from());
            break;
        case 2: {
            // Deletes from the cursor up to 11 positions on, clipped at the document's size.
            const int to = std::min(size, at.from() + int(random() % 12));
            tr.setSelection(Selection::text(docNow, at.from(), to));
            tr.deleteSelection();
            break;
        }
        default:
            // Joins only where joinPoint finds a point and canJoin allows it; otherwise the step
            // leaves the document as it was.
            if (auto point = joinPoint(tr.doc(), at.from()); point && canJoin(tr.doc(), *point))
                tr.join(*point);
            break;
        }
        state = state.apply(std::move(tr));
        kept.layouts.setDocument(state.doc());
        // Lay out only around the change now and then, the whole document at the end.
        if (step % 7 == 0)
            kept.layouts.layOutRange(0, 1e9);
    }
    kept.layouts.layOutRange(0, 1e9);
    Layouts fresh(state.doc(), 300);
    fresh.layouts.layOutRange(0, 1e9);
    expectSameGeometry(kept.layouts.root(), fresh.layouts.root(), QStringLiteral("doc"));
}

} // namespace
} // namespace zorel::editor::view

namespace zorel::editor::view {
namespace {

TEST(BlockLayoutsTest, ReadingThroughALongNoteKeepsOnlyTextNearTheView) {
    Layouts l(manyParagraphs(6000), 300);
    const auto& root = l.layouts.root();
    double top = 0;
    while (top < l.layouts.height()) {
        // Adding the returned shift keeps each next band just below the text already read, as a
        // scrolling view would.
        top += l.layouts.layOutRange(top, top + 800);
        top += 800;
    }
    const int kept = laidOutTextBlocks(root);
    // Far fewer than the 6000 paragraphs still hold text, so blocks left behind have been
    // released.
    EXPECT_GT(kept, 20);
    EXPECT_LT(kept, 3000);
    // What was released keeps its height: nothing moves when it comes back into view.
    const double height = l.layouts.height();
    EXPECT_DOUBLE_EQ(l.layouts.layOutRange(0, 800), 0);
    EXPECT_DOUBLE_EQ(l.layouts.height(), height);
}

} // namespace
} // namespace zorel::editor::view
