/*
 * Builds transforms on small tagged documents and compares each result with an expected document
 * through expectTransform. That check also undoes every step through its inverse and round-trips
 * each position through each step map. The cases cover replacing slices across block boundaries,
 * replaceRange keeping the block it overwrites, mapping through several steps, lifting, wrapping,
 * joining, splitting, block type changes and marks. Tags such as <a> name positions that tag()
 * reads back.
 */
#include "builder.h"
#include "transform_checks.h"

#include "editor/model/transform.h"

#include <gtest/gtest.h>

using namespace zorel::editor;
using namespace zorel::editor::test;

namespace {

// Returns the part of a pasted document between its <a> and <b> tags. A tag inside a paragraph
// cuts the slice through that paragraph, which is how the cases paste slices with open ends.
Slice sliceOf(const Doc& d) {
    return d.node.slice(d.tag("a"), d.tag("b"));
}

} // namespace

// Describes one replacement: name labels failures, before marks the range with its <a> and <b>
// tags, and expected is the whole document afterwards.
struct ReplaceCase {
    const char* name;
    Doc before;
    std::optional<Doc> pasted; // none: delete
    Doc expected;
};

TEST(TransformTest, ReplaceFitsSlicesAcrossBlockBoundaries) {
    const std::vector<ReplaceCase> cases = {
        {"delete across paragraphs", doc(p("a<a>b"), p("c<b>d")), {}, doc(p("ad"))},
        {"delete from a list into a paragraph",
         doc(ul(li(p("a<a>b"))), p("c<b>d")),
         {},
         doc(ul(li(p("ad"))))},
        {"delete from a quote into a paragraph",
         doc(blockquote(p("a<a>b")), p("c<b>d")),
         {},
         doc(blockquote(p("ad")))},
        {"delete whole list items", doc(ul(li(p("<a>a")), li(p("b<b>")))), {}, doc(ul(li(p())))},
        {"two paragraphs into a heading", doc(h1("a<a><b>b")), doc(p("<a>x"), p("y<b>")),
         doc(h1("ax"), p("yb"))},
        {"list items into a paragraph", doc(p("a<a><b>b")), doc(ul(li(p("<a>x")), li(p("y<b>")))),
         doc(p("ax"), ul(li(p("yb"))))},
        {"a rule between words", doc(p("a<a><b>b")), doc("<a>", hr(), "<b>"),
         doc(p("a"), hr(), p("b"))},
        {"a paragraph inside a list item", doc(ul(li(p("a<a><b>b")))), doc(p("<a>x<b>")),
         doc(ul(li(p("axb"))))},
        {"closed list after an empty paragraph", doc(p("<a><b>")),
         doc("<a>", ul(li(p("x"))), "<b>"), doc(p(), ul(li(p("x"))))},
    };
    // In "delete across paragraphs", the first paragraph spans 0 to 4. So <a> is 2, after "a", and
    // <b> is 6, after "c" in the second paragraph; removing 2 to 6 joins "a" with "d".
    for (const auto& c : cases) {
        Transform tr(c.before.node);
        tr.replace(c.before.tag("a"), c.before.tag("b"), c.pasted ? sliceOf(*c.pasted) : Slice());
        SCOPED_TRACE(c.name);
        expectTransform(tr, c.expected.node);
    }
}

TEST(TransformTest, ReplaceRangeKeepsDefiningBlocks) {
    const std::vector<ReplaceCase> cases = {
        {"paragraph over a whole heading", doc(h1("<a>abc<b>")), doc(p("<a>x<b>")), doc(h1("x"))},
        {"paragraph over a whole code block", doc(pre("<a>abc<b>")), doc(p("<a>x<b>")),
         doc(pre("x"))},
        {"paragraph over a whole list item", doc(ul(li(p("<a>abc<b>")))), doc(p("<a>x<b>")),
         doc(ul(li(p("x"))))},
        {"paragraph over a whole quote", doc(blockquote(p("<a>abc<b>"))), doc(p("<a>x<b>")),
         doc(blockquote(p("x")))},
        {"pasted heading keeps its type", doc(p("<a>abc<b>")), doc(h2("<a>x"), p("y<b>")),
         doc(h2("x"), p("y"))},
        {"list items pasted over a whole item", doc(ul(li(p("<a>abc<b>")))),
         doc(ul(li(p("<a>x")), li(p("y<b>")))), doc(ul(li(p("x")), li(p("y"))))},
    };
    for (const auto& c : cases) {
        Transform tr(c.before.node);
        tr.replaceRange(c.before.tag("a"), c.before.tag("b"), sliceOf(*c.pasted));
        SCOPED_TRACE(c.name);
        expectTransform(tr, c.expected.node);
    }
    // A slice that opens into an empty paragraph (pasted text that starts with a line break).
    Transform tr(doc(p("ab")).node);
    const Node pasted = doc(p(), p("c")).node;
    // Position 2 lies after "a" in p("ab"), since 0 is before the paragraph and 1 is its start.
    // Slice::maxOpen opens the pasted paragraphs at both ends, so the empty one closes the
    // paragraph after "a" and "c" joins "b".
    tr.replaceRange(2, 2, Slice::maxOpen(pasted.content()));
    EXPECT_EQ(tr.doc(), doc(p("a"), p("cb")).node);
}

struct MapCase {
    int pos;
    int assoc;
    int expected;
    bool deleted;
};

TEST(TransformTest, PositionsMapThroughDeletionsAndInsertions) {
    // doc(p("abcdef")): delete "cd" (3..5), then insert "XY" at 2.
    const Doc d = doc(p("abcdef"));
    Transform tr(d.node);
    tr.deleteRange(3, 5);
    tr.insert(2, Fragment::from(Node::text("XY")));
    expectTransform(tr, doc(p("aXYbef")).node);
    // Text runs from 1 to 7. Position 2 with assoc 1 stays 2 through the deletion, then lands
    // after the inserted "XY" at 4; with assoc -1 it stays at 2. Position 3 starts the deleted
    // "cd", so it is flagged deleted at 3, then moves to 5 past "XY".
    const std::vector<MapCase> cases = {
        {1, 1, 1, false}, {2, -1, 2, false}, {2, 1, 4, false}, {3, 1, 5, true},  {4, 1, 5, true},
        {4, -1, 5, true}, {5, 1, 5, false},  {7, 1, 7, false}, {8, 1, 8, false},
    };
    for (const auto& c : cases) {
        const MapResult r = tr.mapping().mapResult(c.pos, c.assoc);
        EXPECT_EQ(r.pos, c.expected) << "pos " << c.pos << " assoc " << c.assoc;
        EXPECT_EQ(r.deleted, c.deleted) << "pos " << c.pos << " assoc " << c.assoc;
    }
    // Mapping back through the inverted maps.
    EXPECT_EQ(tr.mapping().maps()[1].inverted().map(4, -1), 2);
}

TEST(TransformTest, LiftWrapJoinSplit) {
    {
        const Doc d = doc(blockquote(p("<a>a"), p("b")));
        Transform tr(d.node);
        // Makes a range over just the first paragraph. liftTarget gives the depth it can rise to,
        // and lifting it splits the quote, leaving "b" quoted.
        const auto range = *d.node.resolve(d.tag("a")).blockRange(d.node.resolve(d.tag("a")));
        tr.lift(range, *liftTarget(range));
        expectTransform(tr, doc(p("a"), blockquote(p("b"))).node);
    }
    {
        const Doc d = doc(p("<a>a"), p("b<b>"));
        Transform tr(d.node);
        const auto range = *d.node.resolve(d.tag("a")).blockRange(d.node.resolve(d.tag("b")));
        const auto wrapping = findWrapping(range, NodeType::BulletList);
        ASSERT_TRUE(wrapping);
        tr.wrap(range, *wrapping);
        expectTransform(tr, doc(ul(li(p("a"), p("b")))).node);
    }
    {
        const Doc d = doc(ul(li(p("a"))), "<a>", ul(li(p("b"))));
        ASSERT_TRUE(canJoin(d.node, d.tag("a")));
        Transform tr(d.node);
        tr.join(d.tag("a"));
        expectTransform(tr, doc(ul(li(p("a")), li(p("b")))).node);
        // p("a") spans 0 to 3, so position 3 lies between the paragraph and the list, which are of
        // different types and do not join.
        EXPECT_FALSE(canJoin(doc(p("a"), "<a>", ul(li(p("b")))).node, 3));
    }
    {
        const Doc d = doc(ul(li(p("ab<a>cd"))));
        ASSERT_TRUE(canSplit(d.node, d.tag("a"), 2));
        Transform tr(d.node);
        tr.split(d.tag("a"), 2);
        expectTransform(tr, doc(ul(li(p("ab")), li(p("cd")))).node);
        // Depth 2 splits the paragraph and its list item. Only the list, the item and the
        // paragraph surround the position, so depth 4 cannot be split.
        EXPECT_FALSE(canSplit(d.node, d.tag("a"), 4));
    }
}

TEST(TransformTest, SetBlockTypeClearsWhatTheNewTypeCannotHold) {
    {
        const Doc d = doc(p("<a>a", strong("b"), br(), "c<b>"));
        Transform tr(d.node);
        // The code block keeps only the text: the bold mark goes and the line break becomes a
        // newline character. The next case turns it back.
        tr.setBlockType(d.tag("a"), d.tag("b"), NodeType::CodeBlock);
        expectTransform(tr, doc(pre("ab\nc")).node);
    }
    {
        const Doc d = doc(pre("<a>one\ntwo<b>"));
        Transform tr(d.node);
        tr.setBlockType(d.tag("a"), d.tag("b"), NodeType::Paragraph);
        expectTransform(tr, doc(p("one", br(), "two")).node);
    }
    {
        const Doc d = doc(p("<a>a"), blockquote(p("b<b>")));
        Transform tr(d.node);
        tr.setBlockType(d.tag("a"), d.tag("b"), NodeType::Heading, {{"level", 2}});
        expectTransform(tr, doc(h2("a"), blockquote(h2("b"))).node);
    }
    {
        // The first block of a list item must stay a paragraph.
        const Doc d = doc(ul(li(p("<a>a<b>"))));
        Transform tr(d.node);
        tr.setBlockType(d.tag("a"), d.tag("b"), NodeType::Heading);
        EXPECT_FALSE(tr.docChanged());
    }
}

TEST(TransformTest, MarksRespectExclusion) {
    {
        const Doc d = doc(p("<a>", strong("bold"), "<b>"));
        Transform tr(d.node);
        // Code excludes bold, so adding it over bold text replaces the bold mark.
        tr.addMark(d.tag("a"), d.tag("b"), Mark::create(MarkType::Code));
        expectTransform(tr, doc(p(code("bold"))).node);
    }
    {
        const Doc d = doc(p("<a>", code("x"), "y<b>"));
        Transform tr(d.node);
        // The bold mark skips text that already has code and lands only on "y".
        tr.addMark(d.tag("a"), d.tag("b"), Mark::create(MarkType::Bold));
        expectTransform(tr, doc(p(code("x"), strong("y"))).node);
    }
    {
        const Doc d = doc(p(a("old", "<a>li<b>nk")));
        Transform tr(d.node);
        // The new link covers only "li", and the old link stays on "nk". Removing the link type
        // over the whole content then leaves plain text.
        tr.addMark(d.tag("a"), d.tag("b"), Mark::create(MarkType::Link, {{"href", "new"}}));
        expectTransform(tr, doc(p(a("new", "li"), a("old", "nk"))).node);
        tr.removeMarkType(0, tr.doc().content().size(), MarkType::Link);
        expectTransform(tr, doc(p("link")).node);
    }
    {
        // Bold, italic and a link on the same text make one run with three marks in rank order.
        const Doc d = doc(p("x<a>run<b>y"));
        Transform tr(d.node);
        tr.addMark(d.tag("a"), d.tag("b"), Mark::create(MarkType::Italic));
        tr.addMark(d.tag("a"), d.tag("b"), Mark::create(MarkType::Link, {{"href", "u"}}));
        tr.addMark(d.tag("a"), d.tag("b"), Mark::create(MarkType::Bold));
        expectTransform(tr, doc(p("x", a("u", strong(em("run"))), "y")).node);
        // The marks are stored by rank, not in the order they were added: italic, link, bold
        // became link, bold, italic.
        const Node& run = tr.doc().firstChild().child(1);
        ASSERT_EQ(run.marks().size(), 3);
        EXPECT_EQ(run.marks()[0].type, MarkType::Link);
        EXPECT_EQ(run.marks()[1].type, MarkType::Bold);
        EXPECT_EQ(run.marks()[2].type, MarkType::Italic);
    }
    {
        // Code blocks hold no marks.
        const Doc d = doc(pre("<a>x<b>"));
        Transform tr(d.node);
        tr.addMark(d.tag("a"), d.tag("b"), Mark::create(MarkType::Bold));
        EXPECT_FALSE(tr.docChanged());
    }
}
