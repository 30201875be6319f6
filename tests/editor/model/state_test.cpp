/*
 * Tests how EditorState applies transactions: marks carried by typed text, stored marks, the empty
 * paragraph kept at the end of the document, deletion of a whole selection, where selections may
 * rest, and replacing the selection. Each case builds a state from a tagged document with
 * `stateFor` (or `EditorState::create` with an explicit selection), applies a transaction and
 * compares the resulting document or selection.
 */
#include "builder.h"

#include "editor/model/editor_state.h"

#include <gtest/gtest.h>

using namespace zorel::editor;
using namespace zorel::editor::test;

// The cursor sits at the end of the link text, yet "s" joins the link because links are inclusive;
// "link" spans 1..5, so the cursor ends at 6.
TEST(StateTest, TypingUsesTheMarksAtTheCursorAndLinksAreInclusive) {
    EditorState state = stateFor(doc(p(a("u", "link<a>"), " x")));
    state = state.apply(state.tr().insertText("s"));
    EXPECT_EQ(state.doc(), doc(p(a("u", "links"), " x")).node);
    EXPECT_EQ(state.selection().head(), 6);

    state = stateFor(doc(p(strong("bo<a>ld"))));
    state = state.apply(state.tr().insertText("x"));
    EXPECT_EQ(state.doc(), doc(p(strong("boxld"))).node);
}

// A stored bold mark is used by the next insertion and then cleared.
TEST(StateTest, StoredMarksApplyToTheNextTypedTextOnly) {
    EditorState state = stateFor(doc(p("ab<a>")));
    state = state.apply(state.tr().addStoredMark(Mark::create(MarkType::Bold)));
    ASSERT_TRUE(state.storedMarks());
    state = state.apply(state.tr().insertText("c"));
    EXPECT_EQ(state.doc(), doc(p("ab", strong("c"))).node);
    EXPECT_FALSE(state.storedMarks());
    // Moving the cursor drops pending marks.
    state = state.apply(state.tr().addStoredMark(Mark::create(MarkType::Italic)));
    // Moving the cursor discards the pending italic mark before anything is typed.
    state = state.apply(state.tr().setSelection(Selection::cursor(state.doc(), 1)));
    EXPECT_FALSE(state.storedMarks());
}

// When the document ends in any block other than a paragraph, an empty paragraph is appended in
// the same transaction, and the cursor keeps its position since the new paragraph comes after it.
TEST(StateTest, TrailingParagraphIsAddedInTheSameChange) {
    struct Case {
        const char* name;
        Doc before;
        Doc expected;
    };
    const std::vector<Case> cases = {
        {"heading", doc(h1("T<a>")), doc(h1("T"), p())},
        {"list", doc(p("a"), ul(li(p("<a>b")))), doc(p("a"), ul(li(p("b"))), p())},
        {"code block", doc(pre("<a>x")), doc(pre("x"), p())},
        {"image", doc(p("<a>"), img("a.png")), doc(p(), img("a.png"), p())},
        {"paragraph already last", doc(h1("T"), p("<a>")), doc(h1("T"), p())},
    };
    for (const auto& c : cases) {
        const EditorState state = stateFor(c.before);
        // A mere cursor placement is a change too.
        const auto applied = state.applyTransaction(
            state.tr().setSelection(Selection::cursor(state.doc(), c.before.tag("a"))));
        EXPECT_EQ(applied.state.doc(), c.expected.node) << c.name;
        EXPECT_EQ(applied.state.selection().head(), c.before.tag("a")) << c.name;
    }
    // A change that leaves the document ending in another block gets its paragraph too.
    const EditorState state = stateFor(doc(p("a"), h1("<a>T<b>"), p("x")));
    Transaction tr = state.tr();
    tr.deleteRange(6, 9);
    EXPECT_EQ(state.apply(tr).doc(), doc(p("a"), h1("T"), p()).node);
}

TEST(StateTest, ClearingAWholeSelectionResetsEveryBlockType) {
    const Doc d = doc(h1("title"), ul(li(p("item"))), blockquote(p("q")));
    // Deleting everything leaves one empty paragraph with the cursor at 1, whatever block types
    // were there.
    EditorState state = EditorState::create(d.node, Selection::all(d.node));
    state = state.apply(state.tr().deleteSelection());
    EXPECT_EQ(state.doc(), doc(p()).node);
    EXPECT_EQ(state.selection().head(), 1);

    // The same when the text selection spans the whole document.
    const Doc heading = doc(h2("<a>abc"), p("x<b>"));
    state = stateFor(heading);
    state = state.apply(state.tr().deleteSelection());
    EXPECT_EQ(state.doc(), doc(p()).node);

    // A partial deletion keeps the block types.
    state = stateFor(doc(h2("a<a>bc<b>"), p()));
    state = state.apply(state.tr().deleteSelection());
    EXPECT_EQ(state.doc(), doc(h2("a"), p()).node);

    // A cursor in an empty document selects nothing: its block may change type.
    state = stateFor(doc(p("<a>")));
    Transaction tr = state.tr();
    tr.setBlockType(1, 1, NodeType::Heading, {{"level", 1}});
    EXPECT_EQ(state.apply(tr).doc(), doc(h1(), p()).node);
}

TEST(StateTest, SelectionsMapAndFindValidPlaces) {
    // "ab" takes 0..4, the rule 4..5 and "cd" 5..9, so a text cursor asked for at 4 lands at 6,
    // the start of "cd"; the document's first and last text positions are 1 and 8.
    const Doc d = doc(p("ab"), hr(), p("cd"));
    // A text selection cannot rest on a rule: it moves into the nearest text.
    EXPECT_EQ(Selection::text(d.node, 4, 4).head(), 6);
    EXPECT_EQ(Selection::atStart(d.node).head(), 1);
    EXPECT_EQ(Selection::atEnd(d.node).head(), 8);

    const Selection rule = Selection::node(d.node, 4);
    EXPECT_EQ(rule.to(), 5);
    EXPECT_EQ(rule.selectedNode()->type(), NodeType::HorizontalRule);

    // Deleting the selected rule joins nothing and leaves a text selection.
    EditorState state = EditorState::create(d.node, rule);
    state = state.apply(state.tr().deleteSelection());
    EXPECT_EQ(state.doc(), doc(p("ab"), p("cd")).node);
    EXPECT_EQ(state.selection().kind(), Selection::Kind::Text);

    // Gap cursors exist only where no text position is next to a block.
    const Doc gaps = doc(hr(), img("a.png"), p("x"));
    EXPECT_TRUE(Selection::isValidGap(gaps.node.resolve(0)));
    EXPECT_TRUE(Selection::isValidGap(gaps.node.resolve(1)));
    EXPECT_FALSE(Selection::isValidGap(gaps.node.resolve(2)));
    EXPECT_EQ(Selection::atStart(gaps.node).kind(), Selection::Kind::Node);
}

TEST(StateTest, ReplacingTheSelectionPutsTheCursorAfterTheInsertion) {
    // "bc" at 2..4 is replaced by an open two-paragraph slice, giving "ax" and "yd"; the second
    // paragraph opens at 4, "y" is 5..6, so the cursor lands at 6.
    EditorState state = stateFor(doc(p("a<a>bc<b>d")));
    const Doc pasted = doc(p("<a>x"), p("y<b>"));
    state = state.apply(
        state.tr().replaceSelection(pasted.node.slice(pasted.tag("a"), pasted.tag("b"))));
    EXPECT_EQ(state.doc(), doc(p("ax"), p("yd")).node);
    EXPECT_EQ(state.selection().head(), 6);

    state = stateFor(doc(p("a<a>b")));
    // Inserting a rule at a cursor inside text splits the paragraph around it.
    state = state.apply(state.tr().replaceSelectionWith(Node::create(NodeType::HorizontalRule)));
    EXPECT_EQ(state.doc(), doc(p("a"), hr(), p("b")).node);
}
