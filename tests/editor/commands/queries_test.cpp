/*
 * Checks the editor's state queries: isBlockActive for a node type with optional attributes,
 * isMarkActive for a mark type, and markAttributes for the attributes of a mark. Each is checked
 * over cursors, ranges and stored marks, with states built by stateFor from tagged documents.
 */
#include "editor/commands/queries.h"

#include "builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::commands {
namespace {

using namespace test;

// A block type is active when the cursor, or the whole range, lies inside a node of that type.
// Empty attributes match any heading level, and every enclosing list counts, not only the nearest,
// so both list types are active in the nested item. A range that leaves the quote is not active,
// and a node-selected image counts as the block itself.
TEST(QueriesTest, BlockActiveInsideHeadingsListsAndQuotes) {
    struct Case {
        const char* name;
        Doc d;
        NodeType type;
        Attrs attrs;
        bool active;
    };
    const std::vector<Case> cases = {
        {"heading level 2", doc(h2("a<a>b")), NodeType::Heading, {{"level", 2}}, true},
        {"heading of another level", doc(h2("a<a>b")), NodeType::Heading, {{"level", 1}}, false},
        {"heading of any level", doc(h2("a<a>b")), NodeType::Heading, {}, true},
        {"paragraph in heading", doc(h2("a<a>b")), NodeType::Paragraph, {}, false},
        {"bullet list from nested item",
         doc(ul(li(p("a"), ol(li(p("<a>b")))))),
         NodeType::BulletList,
         {},
         true},
        {"ordered list from nested item",
         doc(ul(li(p("a"), ol(li(p("<a>b")))))),
         NodeType::OrderedList,
         {},
         true},
        {"list outside", doc(p("<a>x"), ul(li(p("y")))), NodeType::BulletList, {}, false},
        {"quote", doc(blockquote(p("a<a>b"))), NodeType::Blockquote, {}, true},
        {"range inside one quote",
         doc(blockquote(p("<a>a"), p("b<b>"))),
         NodeType::Blockquote,
         {},
         true},
        {"range leaving the quote",
         doc(blockquote(p("<a>a")), p("b<b>")),
         NodeType::Blockquote,
         {},
         false},
        {"range over two level-2 headings",
         doc(h2("<a>a"), h2("b<b>")),
         NodeType::Heading,
         {{"level", 2}},
         true},
        {"code block", doc(preLang("js", "x<a>")), NodeType::CodeBlock, {}, true},
        {"image selected", doc(p(), "<node>", img("a.png"), p()), NodeType::Image, {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBlockActive(stateFor(c.d), c.type, c.attrs), c.active) << c.name;
}

// A range is marked only when the mark covers all of it. A cursor takes the marks of the text
// before it, so the end of bold text counts as bold and the start of bold text does not.
TEST(QueriesTest, MarkActiveForRangesCursorsAndStoredMarks) {
    EXPECT_TRUE(isMarkActive(stateFor(doc(p(strong("<a>ab<b>")))), MarkType::Bold));
    EXPECT_FALSE(isMarkActive(stateFor(doc(p(strong("<a>ab"), "c<b>"))), MarkType::Bold));
    EXPECT_TRUE(isMarkActive(stateFor(doc(p(strong("ab<a>"), "c"))), MarkType::Bold));
    EXPECT_FALSE(isMarkActive(stateFor(doc(p("ab<a>", strong("c")))), MarkType::Bold));
    EXPECT_TRUE(isMarkActive(stateFor(doc(h1(em("x<a>")))), MarkType::Italic));
    EXPECT_TRUE(isMarkActive(stateFor(doc(ul(li(p(code("x<a>")))))), MarkType::Code));

    // Pending marks win over the marks at the cursor.
    EditorState state = stateFor(doc(p(strong("ab<a>"))));
    // Stored marks replace the marks at the cursor: removing bold from them clears bold at the end
    // of bold text, and adding italic makes italic active with no italic text there.
    state = state.apply(state.tr().removeStoredMark(MarkType::Bold));
    EXPECT_FALSE(isMarkActive(state, MarkType::Bold));
    state = state.apply(state.tr().addStoredMark(Mark::create(MarkType::Italic)));
    EXPECT_TRUE(isMarkActive(state, MarkType::Italic));
}

// markAttributes takes the link around a cursor, or a link met inside a range even one that starts
// partway through it. Plain text gives empty attributes, and a stored text style wins over the
// style on the text at the cursor.
TEST(QueriesTest, MarkAttributesComeFromPendingMarksCursorOrSelection) {
    EXPECT_EQ(markAttributes(stateFor(doc(p(a("u1", "li<a>nk")))), MarkType::Link).value("href"),
              "u1");
    EXPECT_EQ(
        markAttributes(stateFor(doc(p("<a>x ", a("u2", "li<b>nk")))), MarkType::Link).value("href"),
        "u2");
    EXPECT_TRUE(markAttributes(stateFor(doc(p("plain<a>"))), MarkType::Link).isEmpty());

    EditorState state = stateFor(doc(p(span({{"color", "#111"}}, "c<a>"))));
    state = state.apply(
        state.tr().addStoredMark(Mark::create(MarkType::TextStyle, {{"color", "#222"}})));
    EXPECT_EQ(markAttributes(state, MarkType::TextStyle).value("color"), "#222");
}

} // namespace
} // namespace zorel::editor::commands
