/*
 * Tests the document model: how positions count characters and node boundaries and resolve to
 * depths, text extraction, structural equality, mark order and exclusion, attribute defaults,
 * content rules, the JSON form, replacing ranges with open slices, sharing of untouched children,
 * fragments with many children, and nodes made on other threads. Documents come from builder
 * helpers, and `<a>`, `<b>` and `<c>` in their text give positions that `tag` returns.
 */
#include "builder.h"

#include "editor/model/resolved_pos.h"
#include "editor/model/slice.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

using namespace zorel::editor;
using namespace zorel::editor::test;

TEST(NodeTest, PositionsCountCharactersAndNodeBoundaries) {
    // Positions: the first paragraph opens at 0, so "a" is 1..2 and tag a is 2; the list opens at
    // 4, its item at 5, the inner paragraph at 6, so tag b is 7; the rule takes 11..12 and the
    // last paragraph's inside is 13.
    const Doc d = doc(p("a<a>b"), ul(li(p("<b>c"))), hr(), p("<c>"));
    // <p>ab</p> is 4, <ul><li><p>c</p></li></ul> is 7, <hr> is 1, <p></p> is 2.
    EXPECT_EQ(d.node.content().size(), 14);
    EXPECT_EQ(d.tag("a"), 2);
    EXPECT_EQ(d.tag("b"), 7);
    EXPECT_EQ(d.tag("c"), 13);

    // Position 7 sits three levels deep (list, item, paragraph); `start(1)` is the first position
    // inside the list, while `before(1)` and `after(1)` are its outer bounds 4 and 11, and `end()`
    // is 8, the end of the paragraph's content.
    const ResolvedPos inItem = d.node.resolve(d.tag("b"));
    EXPECT_EQ(inItem.depth(), 3);
    EXPECT_EQ(inItem.parent().type(), NodeType::Paragraph);
    EXPECT_EQ(inItem.node(1).type(), NodeType::BulletList);
    EXPECT_EQ(inItem.start(1), 5);
    EXPECT_EQ(inItem.before(1), 4);
    EXPECT_EQ(inItem.after(1), 11);
    EXPECT_EQ(inItem.end(), 8);
    EXPECT_EQ(inItem.nodeAfter()->textValue(), "c");
    EXPECT_FALSE(inItem.nodeBefore());

    // Position 2 lies inside the single "ab" run, one character in, and nodeBefore and nodeAfter
    // give the two pieces of that run on either side of it.
    const ResolvedPos inText = d.node.resolve(d.tag("a"));
    EXPECT_EQ(inText.textOffset(), 1);
    EXPECT_EQ(inText.nodeBefore()->textValue(), "a");
    EXPECT_EQ(inText.nodeAfter()->textValue(), "b");
    // Positions 2 and 7 share no ancestor below the document itself.
    EXPECT_EQ(inText.sharedDepth(d.tag("b")), 0);
    EXPECT_EQ(d.node.nodeAt(11)->type(), NodeType::HorizontalRule);
}

TEST(NodeTest, TextBetweenCountsHardBreaksAsLineFeeds) {
    // A hard break gives "\n" even without a leaf text argument (the second call), while the rule
    // gives the "*" passed as leaf text; blocks are joined by "\n\n". In the second call, 3..7
    // covers "e" (3..4), the break (4..5) and "tw" (5..7).
    const Doc d = doc(p("one", br(), "two"), h1("three"), hr(), p("four"));
    EXPECT_EQ(d.node.textBetween(0, d.node.content().size(), "\n\n", "*"),
              "one\ntwo\n\nthree\n\n*\n\nfour");
    EXPECT_EQ(d.node.textBetween(3, 7), "e\ntw");
}

TEST(NodeTest, EqualityComparesStructureNotIdentity) {
    // Equal content and marks compare equal across separately built trees, while a different mark
    // or heading level makes them differ.
    EXPECT_EQ(doc(p("a", strong("b"))).node, doc(p("a", strong("b"))).node);
    EXPECT_NE(doc(p("a", strong("b"))).node, doc(p("a", em("b"))).node);
    EXPECT_NE(doc(h1("a")).node, doc(h2("a")).node);
    // Adjacent text with the same marks is a single run.
    EXPECT_EQ(doc(p("a", "b")).node.firstChild().childCount(), 1);
}

TEST(NodeTest, MarksAreRankedAndOneRunHoldsBoldItalicAndLink) {
    // The marks are nested em, strong, link in the builder but come out ranked link, bold, italic
    // on one text run.
    const Doc d = doc(p(em(strong(a("https://x.org", "run")))));
    const Node& text = d.node.firstChild().firstChild();
    ASSERT_EQ(d.node.firstChild().childCount(), 1);
    ASSERT_EQ(text.marks().size(), 3);
    EXPECT_EQ(text.marks()[0].type, MarkType::Link);
    EXPECT_EQ(text.marks()[1].type, MarkType::Bold);
    EXPECT_EQ(text.marks()[2].type, MarkType::Italic);
}

// Code drops bold and italic when added and refuses bold once present, yet keeps a link, always
// ordered link before code; normalizedMarkSet applies the same rules to an unordered list.
TEST(NodeTest, InlineCodeExcludesEveryOtherMarkButLink) {
    const Mark bold = Mark::create(MarkType::Bold);
    const Mark code = Mark::create(MarkType::Code);
    const Mark link = Mark::create(MarkType::Link, {{"href", "a"}});
    EXPECT_EQ(addMarkToSet({bold, Mark::create(MarkType::Italic)}, code), MarkSet{code});
    EXPECT_EQ(addMarkToSet({code}, bold), MarkSet{code});
    EXPECT_EQ(addMarkToSet({code}, link), (MarkSet{link, code}));
    EXPECT_EQ(addMarkToSet({link, bold}, code), (MarkSet{link, code}));
    EXPECT_EQ(normalizedMarkSet({code, link, bold}), (MarkSet{link, code}));
    // Any other mark excludes only its own type: a new link replaces the old one.
    const Mark other = Mark::create(MarkType::Link, {{"href", "b"}});
    EXPECT_EQ(addMarkToSet({link, bold}, other), (MarkSet{other, bold}));
}

TEST(NodeTest, AttributesGetDefaultsAndKeepTextValues) {
    // A new ordered list gets start 1, tight true and a null type; the image keeps "2024" as a
    // string and drops the unknown "bogus" key; a link gets its target and rel defaults.
    const Node list = Node::create(NodeType::OrderedList);
    EXPECT_EQ(list.attrs().value("start").toInt(), 1);
    EXPECT_TRUE(list.attrs().value("tight").toBool());
    EXPECT_TRUE(list.attrs().value("type").isNull());
    const Node image = Node::create(NodeType::Image, {{"alt", "2024"}, {"bogus", 1}});
    EXPECT_TRUE(image.attrs().value("alt").isString());
    EXPECT_FALSE(image.attrs().contains("bogus"));
    const Mark link = Mark::create(MarkType::Link);
    EXPECT_EQ(link.attrs.value("target").toString(), "_blank");
    EXPECT_EQ(link.attrs.value("rel").toString(), "noopener noreferrer nofollow");
}

// Each type is filled with the least content its rules need, down to an empty paragraph.
TEST(NodeTest, CreateAndFillCompletesRequiredContent) {
    EXPECT_EQ(*Node::createAndFill(NodeType::BulletList), ul(li(p())).nodes[0]);
    EXPECT_EQ(*Node::createAndFill(NodeType::Blockquote), blockquote(p()).nodes[0]);
    EXPECT_EQ(*Node::createAndFill(NodeType::Doc), doc(p()).node);
}

TEST(NodeTest, ContentRules) {
    // A document needs a block; a list item cannot hold a lone heading but takes a paragraph
    // followed by a nested list; a code block takes only unmarked text, newlines included, and a
    // bullet list rejects a bare paragraph.
    EXPECT_FALSE(Node::validContent(NodeType::Doc, Fragment()));
    EXPECT_FALSE(Node::validContent(NodeType::ListItem, Fragment::from(h1("x").nodes[0])));
    EXPECT_TRUE(Node::validContent(
        NodeType::ListItem, Fragment(std::vector<Node>{p("x").nodes[0], ul(li(p("y"))).nodes[0]})));
    EXPECT_FALSE(Node::validContent(NodeType::CodeBlock, Fragment::from(br().nodes[0])));
    EXPECT_FALSE(Node::validContent(NodeType::CodeBlock, Fragment::from(strong("x").nodes[0])));
    EXPECT_TRUE(Node::validContent(NodeType::CodeBlock, Fragment::from(Node::text("x\n  y"))));
    EXPECT_FALSE(Node::validContent(NodeType::BulletList, Fragment::from(p("x").nodes[0])));
}

TEST(NodeTest, JsonFormListsTypeAttrsContentTextAndMarks) {
    const Doc d = doc(h2("T"), p("a ", strong(a("u", "b"))), ul(li(p())));
    // Keys appear in alphabetical order, link marks carry every attribute including null class and
    // title, an empty paragraph has no content key, and marks follow their rank.
    EXPECT_EQ(
        jsonText(d.node),
        R"({"content":[)"
        R"({"attrs":{"level":2},"content":[{"text":"T","type":"text"}],"type":"heading"},)"
        R"({"content":[{"text":"a ","type":"text"},{"marks":[{"attrs":{"class":null,"href":"u",)"
        R"("rel":"noopener noreferrer nofollow","target":"_blank","title":null},"type":"link"},)"
        R"({"type":"bold"}],"text":"b","type":"text"}],"type":"paragraph"},)"
        R"({"attrs":{"tight":true},"content":[{"content":[{"type":"paragraph"}],"type":"listItem"}],)"
        R"("type":"bulletList"}],"type":"doc"})");
    EXPECT_EQ(*nodeFromJson(nodeToJson(d.node)), d.node);
    // A document with no content yields nothing, matching the rule above that an empty Doc is
    // invalid.
    EXPECT_FALSE(nodeFromJson(QJsonObject{{"type", "doc"}}));
}

// `before` gives the range to replace by its a and b tags, `sliceSource` gives the slice by its a
// and b tags, and `expected` is the result.
struct SliceReplaceCase {
    const char* name;
    Doc before;
    Doc sliceSource;
    Doc expected;
};

// Slices cut inside paragraphs are open, so their ends merge with the nodes cut around the range:
// in the first case the empty open slice over 2..6 joins "a" and "d" into one paragraph, and in
// the last the two list items join.
TEST(NodeTest, ReplaceJoinsOpenSlicesIntoTheCutNodes) {
    const std::vector<SliceReplaceCase> cases = {
        {"join two paragraphs", doc(p("a<a>b"), p("c<b>d")), doc(p("<a><b>")), doc(p("ad"))},
        {"open paragraph into text", doc(p("a<a><b>b")), doc(p("<a>xy<b>")), doc(p("axyb"))},
        {"two paragraphs split the target", doc(p("a<a><b>b")), doc(p("<a>x"), p("y<b>")),
         doc(p("ax"), p("yb"))},
        {"across list items", doc(ul(li(p("a<a>b")), li(p("c<b>d")))), doc(p("<a><b>")),
         doc(ul(li(p("ad"))))},
    };
    for (const auto& c : cases) {
        const Slice slice =
            c.sliceSource.node.slice(c.sliceSource.tag("a"), c.sliceSource.tag("b"));
        const Node result = c.before.node.replace(c.before.tag("a"), c.before.tag("b"), slice);
        EXPECT_EQ(result, c.expected.node) << c.name;
    }
}

TEST(NodeTest, ReplaceRefusesContentThatBreaksTheRules) {
    const Doc d = doc(p("<a>a"), ul(li(p("b<b>"))));
    // Replacing everything with an empty slice would leave the document without a block, so it
    // throws ReplaceError.
    EXPECT_THROW(d.node.replace(0, d.node.content().size(), Slice()), ReplaceError);
    // A hard break cannot go into a code block.
    const Doc code = doc(pre("a<a>b"));
    EXPECT_THROW(
        code.node.replace(code.tag("a"), code.tag("a"), Slice(Fragment::from(br().nodes[0]), 0, 0)),
        ReplaceError);
}

// `sameInstance` checks identity, not equality: the two untouched paragraphs are the very same
// nodes in the result.
TEST(NodeTest, ChangesShareUntouchedChildren) {
    const Doc d = doc(p("one"), p("t<a>wo"), p("three"));
    const Node result =
        d.node.replace(d.tag("a"), d.tag("a"), Slice(Fragment::from(Node::text("x")), 0, 0));
    EXPECT_TRUE(result.child(0).sameInstance(d.node.child(0)));
    EXPECT_TRUE(result.child(2).sameInstance(d.node.child(2)));
    EXPECT_EQ(result.child(1), p("txwo").nodes[0]);
}

// Paragraph i holds i % 7 + 1 copies of one letter, and `starts` keeps each paragraph's start
// position; the probed indices sit either side of 64 and 128 and at both ends.
TEST(NodeTest, LongFragmentsBehaveLikeShortOnes) {
    // More children than one storage chunk holds, with text of varying length.
    std::vector<Node> blocks;
    std::vector<int> starts;
    int pos = 0;
    for (int i = 0; i < 300; ++i) {
        starts.push_back(pos);
        blocks.push_back(p(QString(i % 7 + 1, QChar(u'a' + i % 26))).nodes[0]);
        pos += blocks.back().nodeSize();
    }
    const Node d = Node::create(NodeType::Doc, {}, Fragment(blocks));
    EXPECT_EQ(d.content().size(), pos);
    for (int i : {0, 63, 64, 65, 127, 128, 299}) {
        // Both a child's start and the position just inside it map to that child, and resolving
        // inside gives the paragraph's first inner position as `start(1)`.
        EXPECT_EQ(d.content().findIndex(starts[size_t(i)]).index, i);
        EXPECT_EQ(d.content().findIndex(starts[size_t(i)] + 1).index, i);
        EXPECT_EQ(d.resolve(starts[size_t(i)] + 1).start(1), starts[size_t(i)] + 1);
    }
    // Inserting three characters into paragraph 70 shifts every later position by 3, which is why
    // paragraph 200 is looked up at its old start plus 3.
    const Node edited =
        d.replace(starts[70] + 1, starts[70] + 1, Slice(Fragment::from(Node::text("xyz")), 0, 0));
    EXPECT_EQ(edited.content().size(), pos + 3);
    EXPECT_EQ(edited.content().findIndex(starts[200] + 3).index, 200);
    EXPECT_EQ(edited.child(70).textContent().left(3), "xyz");
    EXPECT_TRUE(edited.child(10).sameInstance(d.child(10)));
    EXPECT_TRUE(edited.child(250).sameInstance(d.child(250)));
    EXPECT_NE(edited, d);
    // Deleting those three characters gives a document equal to the first, though not the same
    // instance.
    const Node restored = edited.replace(starts[70] + 1, starts[70] + 4, Slice());
    EXPECT_EQ(restored, d);
    // Cutting from the start of paragraph 60 to the start of paragraph 140 keeps paragraphs
    // 60..139, 80 in all; the two index cuts give 190 plus 100 children.
    EXPECT_EQ(d.content().cut(starts[60], starts[140]).childCount(), 80);
    EXPECT_EQ(d.content().cutByIndex(10, 200).append(d.content().cutByIndex(200, 300)).childCount(),
              290);
}

TEST(NodeTest, MaxOpenSlicesOpenDownToTheTextBlocks) {
    // maxOpen opens through the first and last children down to text blocks: one level for each
    // paragraph, three (list, item, paragraph) at the start of the second, and none at its end
    // since a rule is a leaf.
    const Slice paragraphs = Slice::maxOpen(doc(p("a"), p("b")).node.content());
    EXPECT_EQ(paragraphs.openStart(), 1);
    EXPECT_EQ(paragraphs.openEnd(), 1);
    const Slice list = Slice::maxOpen(doc(ul(li(p("a"))), hr()).node.content());
    EXPECT_EQ(list.openStart(), 3);
    EXPECT_EQ(list.openEnd(), 0);
    // Pasted into a paragraph, the open ends join the text around the cursor.
    const Doc d = doc(p("x<a>y"));
    // Pasted at 2 inside "xy", "a" joins "x" and "b" joins "y", splitting the paragraph.
    EXPECT_EQ(d.node.replace(d.tag("a"), d.tag("a"), paragraphs), doc(p("xa"), p("by")).node);
}

TEST(NodeTest, NodesOutliveTheThreadThatMadeThem) {
    // Nodes are made from memory of the thread that makes them, and may go on any thread.
    std::optional<Node> made;
    std::thread([&] {
        made = doc(p("a ", strong("b")), ul(li(p("c")))).node;
        const Node temporary = doc(p("gone with the thread")).node;
    }).join();
    const Node copy = made->child(1);
    made.reset();
    EXPECT_EQ(copy, doc(ul(li(p("c")))).node.firstChild());
}

// Builds 200,000 paragraphs on a thread that ends, splitting them by parity; the even half is
// freed on another thread while this one checks the odd half, then 100,000 more paragraphs are
// made and checked.
TEST(NodeTest, ALongDocumentsNodesGoOnAnyThread) {
    // Nodes beyond a few megabytes come from slabs of large pages. Made on a thread that then
    // ends, half of them go on a second thread while this one reads the other half, and
    // nodes made after that take the memory that was given back.
    constexpr int count = 200'000;
    auto paragraph = [](int i) {
        return Node::create(NodeType::Paragraph, {},
                            Fragment::from(Node::text(QString::number(i))));
    };
    std::vector<Node> even;
    std::vector<Node> odd;
    std::thread([&] {
        for (int i = 0; i < count; ++i)
            (i % 2 ? odd : even).push_back(paragraph(i));
    }).join();
    // `odd[i]` must hold the number 2i + 1; returns how many differ.
    auto oddKept = [&] {
        int wrong = 0;
        for (size_t i = 0; i < odd.size(); ++i)
            wrong += odd[i].textContent() != QString::number(2 * int(i) + 1);
        return wrong;
    };
    std::thread freeing([&] { even.clear(); });
    EXPECT_EQ(oddKept(), 0);
    freeing.join();
    std::vector<Node> later;
    for (int i = 0; i < count / 2; ++i)
        later.push_back(paragraph(-i));
    EXPECT_EQ(oddKept(), 0);
    // The last of the later paragraphs was made with i = 99,999, so its text is "-99999".
    EXPECT_EQ(later.back().textContent(), QString::number(-(count / 2 - 1)));
}
