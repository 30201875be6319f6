/*
 * Checks input rules: typed text turns into blocks (headings, quotes, lists, code blocks, rules)
 * or inline marks, and Backspace right after a conversion gives the typed text back. Three case
 * lists share one parameterised test that runs each script through expectCase. A last test shows
 * that rules wait while an input method is composing and then see the committed text as a whole.
 */
#include "session_cases.h"

namespace zorel::editor::commands::test {
namespace {

class TypedCases : public testing::TestWithParam<SessionCase> {};
TEST_P(TypedCases, GiveTheDocument) {
    expectCase(GetParam());
}

// A block rule needs its marker to be all the text before the cursor, and most fire on the space
// after it. A new block is followed by an empty paragraph, and a quote or list of the same kind
// just before takes in the new item. An ordered list starts from the typed number and joins a
// previous list only when the number is one past its last item, so 4 extends a three-item list and
// 7 starts another. Hyphen rules fire on the third hyphen with no space and keep the block's text
// after the rule, while underscores and stars need a trailing space.
INSTANTIATE_TEST_SUITE_P(
    BlockRules, TypedCases,
    testing::Values(
        SessionCase{"two hashes and a space make a level-2 heading",
                    doc(p("<a>")),
                    {"type ## x"},
                    doc(h2("x"), p())},
        SessionCase{
            "seven hashes make nothing", doc(p("<a>")), {"type ####### x"}, doc(p("####### x"))},
        SessionCase{"no heading in the first paragraph of a list item",
                    doc(ul(li(p("<a>"))), p()),
                    {"type # x"},
                    doc(ul(li(p("# x"))), p())},
        SessionCase{"a quote joins the quote before",
                    doc(blockquote(p("a")), p("<a>")),
                    {"type > b"},
                    doc(blockquote(p("a"), p("b")), p())},
        SessionCase{"a quote after leading white space",
                    doc(p("<a>")),
                    {"type   > b"},
                    doc(blockquote(p("b")), p())},
        SessionCase{
            "a dash makes a bullet list", doc(p("<a>")), {"type - a"}, doc(ul(li(p("a"))), p())},
        SessionCase{"a star joins the bullet list before",
                    doc(ul(li(p("a"))), p("<a>")),
                    {"type * b"},
                    doc(ul(li(p("a")), li(p("b"))), p())},
        SessionCase{
            "a plus makes a bullet list", doc(p("<a>")), {"type + a"}, doc(ul(li(p("a"))), p())},
        SessionCase{"a number makes an ordered list from it",
                    doc(p("<a>")),
                    {"type 3. a"},
                    doc(olFrom(3, li(p("a"))), p())},
        SessionCase{"the next number continues the list before",
                    doc(ol(li(p("a")), li(p("b")), li(p("c"))), p("<a>")),
                    {"type 4. d"},
                    doc(ol(li(p("a")), li(p("b")), li(p("c")), li(p("d"))), p())},
        SessionCase{"another number starts a new list",
                    doc(ol(li(p("a")), li(p("b")), li(p("c"))), p("<a>")),
                    {"type 7. d"},
                    doc(ol(li(p("a")), li(p("b")), li(p("c"))), olFrom(7, li(p("d"))), p())},
        SessionCase{"backticks and a language make a code block",
                    doc(p("<a>")),
                    {"type ```js x"},
                    doc(preLang("js", "x"), p())},
        SessionCase{"tildes make a code block", doc(p("<a>")), {"type ~~~ x"}, doc(pre("x"), p())},
        SessionCase{"three hyphens put a rule before the block",
                    doc(p("<a>")),
                    {"type ---x"},
                    doc(hr(), p("x"))},
        SessionCase{
            "an em dash and a hyphen make a rule", doc(p("<a>")), {"type \u2014-"}, doc(hr(), p())},
        SessionCase{"three underscores and a space make a rule",
                    doc(p("<a>")),
                    {"type ___ "},
                    doc(hr(), p())},
        SessionCase{
            "three stars and a space make a rule", doc(p("<a>")), {"type *** "}, doc(hr(), p())},
        SessionCase{"a rule keeps the text after the cursor",
                    doc(p("<a>tail")),
                    {"type ---"},
                    doc(hr(), p("<a>tail"))},
        SessionCase{"block rules need the whole text before the cursor",
                    doc(p("x<a>")),
                    {"type - "},
                    doc(p("x- "))}),
    tests::ByCaseName());

// An inline rule fires when the closing delimiter is typed. The delimiters are removed and the new
// mark is not carried into the text typed next. Underscores inside a word, and content that is
// only white space, are left as typed. Marks already on the text stay and the new one is added.
// The image rule swaps the markdown for an image node with src, alt and title, splitting the
// paragraph around it. After moving left and back, the cursor sits after the space, outside the
// code, and the bold rule applies there.
INSTANTIATE_TEST_SUITE_P(
    InlineRules, TypedCases,
    testing::Values(
        SessionCase{"two stars make bold and the next text is plain",
                    doc(p("<a>")),
                    {"type **bold**", "type x"},
                    doc(p(strong("bold"), "x"))},
        SessionCase{"two underscores make bold",
                    doc(p("a <a>")),
                    {"type __b__"},
                    doc(p("a ", strong("b")))},
        SessionCase{"a star makes italic", doc(p("<a>")), {"type *i*"}, doc(p(em("i")))},
        SessionCase{"an underscore makes italic", doc(p("<a>")), {"type _i_"}, doc(p(em("i")))},
        SessionCase{"underscores inside a word stay",
                    doc(p("<a>")),
                    {"type snake_case_"},
                    doc(p("snake_case_"))},
        SessionCase{"two tildes strike", doc(p("<a>")), {"type ~~s~~"}, doc(p(strike("s")))},
        SessionCase{"backticks make inline code after a letter",
                    doc(p("a<a>")),
                    {"type `c`"},
                    doc(p("a", code("c")))},
        SessionCase{
            "no mark around white space alone", doc(p("<a>")), {"type ** **"}, doc(p("** **"))},
        SessionCase{"marks keep the marks the text had",
                    doc(p(strong("*a<a>"))),
                    {"type *"},
                    doc(p(strong(em("a"))))},
        SessionCase{"an image with a title",
                    doc(p("see <a>")),
                    {"type ![pic](a.png \"t\")"},
                    doc(p("see "),
                        Built(Node::create(NodeType::Image,
                                           {{"src", "a.png"}, {"alt", "pic"}, {"title", "t"}})),
                        p())},
        SessionCase{"no rules in a code block",
                    doc(pre("<a>"), p()),
                    {"type **b** # "},
                    doc(pre("**b** # "), p())},
        SessionCase{"no rules next to inline code",
                    doc(p(code("c<a>"))),
                    {"type *i*"},
                    doc(p(code("c*i*")))},
        SessionCase{"no bold inside inline code",
                    doc(p(code("x"), " <a>")),
                    {"key ArrowLeft", "key ArrowRight", "type **b**"},
                    doc(p(code("x"), " ", strong("b")))}),
    tests::ByCaseName());

// Backspace right after each kind of conversion gives the typed text back.
INSTANTIATE_TEST_SUITE_P(
    BackspaceUndoesConversion, TypedCases,
    testing::Values(
        SessionCase{"quote", doc(p("<a>")), {"type > ", "key Backspace"}, doc(p("> <a>"))},
        SessionCase{"bullet list", doc(p("<a>")), {"type - ", "key Backspace"}, doc(p("- "))},
        SessionCase{"ordered list", doc(p("<a>")), {"type 1. ", "key Backspace"}, doc(p("1. "))},
        SessionCase{"heading", doc(p("<a>")), {"type ## ", "key Backspace"}, doc(p("## "))},
        SessionCase{"code block", doc(p("<a>")), {"type ``` ", "key Backspace"}, doc(p("``` "))},
        SessionCase{"rule", doc(p("<a>")), {"type ---", "key Backspace"}, doc(p("---"))},
        SessionCase{"bold", doc(p("<a>")), {"type **b**", "key Backspace"}, doc(p("**b**<a>"))},
        SessionCase{"inline code", doc(p("<a>")), {"type `c`", "key Backspace"}, doc(p("`c`"))},
        SessionCase{"ordered list from Enter",
                    doc(p("<a>")),
                    {"type 1.", "key Enter", "key Backspace"},
                    doc(p("1.<a>"))},
        SessionCase{"only right after it",
                    doc(p("<a>")),
                    {"type - x", "key Backspace", "key Backspace"},
                    doc(p("<a>"), p())}),
    tests::ByCaseName());

// While composing, no rule runs even on a finished marker like "# ". Once composing ends, the
// whole "**x**" arrives in one typeText call and still becomes bold.
TEST(InputRulesTest, WaitForTheEndOfAComposition) {
    ScriptedSession scripted(doc(p("<a>")));
    EditorSession& session = scripted.session;
    session.setComposing(true);
    session.typeText(QStringLiteral("# "));
    EXPECT_EQ(session.state().doc(), doc(p("# ")).node);
    session.setComposing(false);
    // A whole commit is one typed text: the rule sees it at once.
    session.typeText(QStringLiteral("**x**"));
    EXPECT_EQ(session.state().doc(), doc(p("# ", strong("x"))).node);
    // Select all and Backspace empty the document so the heading rule has all the text before the
    // cursor. The expected result is an empty level-2 heading with the cursor in it and a trailing
    // paragraph.
    scripted.step("key Mod-a");
    scripted.step("key Backspace");
    session.typeText(QStringLiteral("## "));
    EXPECT_EQ(session.state().doc(), doc(h2(), p()).node);
}

} // namespace
} // namespace zorel::editor::commands::test
