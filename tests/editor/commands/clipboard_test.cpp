/*
 * Checks paste, copy, cut and drag-and-drop in an editor session. The parameterised cases paste
 * plain text, code editor content or HTML at the cursor or over a selection. The fixed tests load
 * a saved browser page, check the text and HTML that copySelection and cutSelection return, and
 * move or drop content with moveSelectionTo and dropAt. Plain text gets inline markdown marks and
 * links but no block syntax, and inside a code block all text stays as given.
 */
#include "editor/commands/drag_drop.h"

#include "session_cases.h"

#include <QFile>

namespace zorel::editor::commands::test {
namespace {

class PasteCases : public testing::TestWithParam<SessionCase> {};
TEST_P(PasteCases, GiveTheDocument) {
    expectCase(GetParam());
}

// Each pasted line break splits the paragraph. The first line joins the text before the cursor and
// the last joins the text after it, so "x|y" with "one\r\n\r\ntwo" gives "xone" and "twoy". Code
// editor content with a language becomes a code block tagged with it, and the later "type ;" shows
// the cursor ends inside that block. Over a selection, an address becomes the selection's link and
// skips the host check that typed links need, but four numbers still stay as text.
INSTANTIATE_TEST_SUITE_P(
    Paste, PasteCases,
    testing::Values(SessionCase{"plain text with stars is bold without them",
                                doc(p("<a>")),
                                {"paste-text a **bold** word"},
                                doc(p("a ", strong("bold"), " word"))},
                    SessionCase{"plain text is not markdown",
                                doc(p("<a>")),
                                {"paste-text # not a heading"},
                                doc(p("# not a heading"))},
                    SessionCase{"every line is a paragraph",
                                doc(p("x<a>y")),
                                {"paste-text one\r\n\r\ntwo"},
                                doc(p("xone"), p("twoy"))},
                    SessionCase{"a line break at the start starts a paragraph",
                                doc(p("x<a>")),
                                {"paste-text \nnew"},
                                doc(p("x"), p("new"))},
                    SessionCase{"plain text takes the marks at the cursor",
                                doc(p(em("a<a>"))),
                                {"paste-text b"},
                                doc(p(em("ab")))},
                    SessionCase{"every rule, every occurrence",
                                doc(p("<a>")),
                                {"paste-text *i* and ~~s~~ and `c` and __b__"},
                                doc(p(em("i"), " and ", strike("s"), " and ", code("c"), " and ",
                                      strong("b")))},
                    SessionCase{
                        "addresses in pasted text are linked",
                        doc(p("<a>")),
                        {"paste-text see example.com and 1.2.3.4"},
                        doc(p("see ", a("http://example.com", "example.com"), " and 1.2.3.4"))},
                    SessionCase{"in a code block the text stays as it is",
                                doc(pre("<a>"), p()),
                                {"paste-text a **b**\r\nc"},
                                doc(pre("a **b**\nc"), p())},
                    SessionCase{"HTML in a code block is pasted as its text",
                                doc(pre("<a>"), p()),
                                {"paste-code js let x"},
                                doc(pre("let x"), p())},
                    SessionCase{"a code editor's text becomes a code block in its language",
                                doc(p("<a>")),
                                {"paste-code js let x = 1;", "type ;"},
                                doc(preLang("js", "let x = 1;;"), p())},
                    SessionCase{"an address over selected text links it",
                                doc(p("a <a>word<b> b")),
                                {"paste-text https://x.org/p"},
                                doc(p("a ", a("https://x.org/p", "word"), " b"))},
                    SessionCase{"without the address check",
                                doc(p("<a>word<b>")),
                                {"paste-text example.org/a"},
                                doc(p(a("http://example.org/a", "word")))},
                    SessionCase{"but not four numbers",
                                doc(p("<a>word<b>")),
                                {"paste-text 1.2.3.4"},
                                doc(p("1.2.3.4"))},
                    SessionCase{"HTML joins the paragraph at the cursor",
                                doc(p("x<a>y")),
                                {"paste-html <p>one <b>two</b></p>"},
                                doc(p("xone ", strong("two"), "y"))},
                    SessionCase{"code blocks in pasted HTML keep their text",
                                doc(p("<a>")),
                                {"paste-html <pre><code>**x** example.com</code></pre>"},
                                doc(pre("**x** example.com"), p())}),
    tests::ByCaseName());

// The folder comes from ZOREL_COMMANDS_FIXTURES at build time. A failed open is recorded as a test
// failure naming the file, and the read then gives empty text, so the test goes on and fails on
// its comparison.
QString fixture(const char* name) {
    QFile file(QStringLiteral(ZOREL_COMMANDS_FIXTURES "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// The content is given as HTML, plain text and an empty third part. The expected document comes
// from the HTML alone, so the plain text never shows up in it.
TEST(PasteTest, BrowserHtmlWithATableNestedListsAndStyles) {
    ScriptedSession scripted(doc(p("<a>")));
    scripted.session.paste(
        {fixture("browser_paste.html"), QStringLiteral("ignored"), std::nullopt});
    // The link keeps the page's target; a list holding a "p" element is loose; a styled span
    // without colour or size carries no text style; the table's cells run together; the script
    // is gone.
    const Doc expected =
        doc(h2("Release notes"),
            p("Read the ",
              marked(Mark::create(MarkType::Link,
                                  {{"href", "https://example.org/notes"}, {"target", "_self"}}),
                     {"full notes"}),
              " or write to ", strong("team"), "\u00a0", strong("now"), "."),
            block(NodeType::BulletList, {{"tight", false}},
                  {li(p("Fast"), ul(li(p(em("very"), " fast")))), li(p("Small"))}),
            p("cell 1cell 2"), p(span({{"color", "#a78bfa"}}, "purple"), " ", code("x**y**")));
    EXPECT_EQ(scripted.session.state().doc(), expected.node);
}

// The selection runs from inside the first list item to the third paragraph. The plain text puts a
// blank line between blocks and a single newline for the hard break, and the HTML starts with the
// list that holds the copied items.
TEST(CopyTest, GivesHtmlWithItsContainersAndPlainTextWithBlankLines) {
    ScriptedSession scripted(doc(ul(li(p("o<a>ne")), li(p("two", br(), "lines"))), p("t<b>hree")));
    const ClipboardContent copied = scripted.session.copySelection();
    EXPECT_EQ(copied.text, QStringLiteral("ne\n\ntwo\nlines\n\nt"));
    EXPECT_TRUE(copied.html.startsWith(QStringLiteral("<ul"))) << copied.html.toStdString();

    // Inside one paragraph: the text alone, and it pastes back as text.
    ScriptedSession inner(doc(h1("a <a>bold<b> move"), p("x")));
    // The cut leaves two spaces where the word was. Pasting the returned content into the next
    // paragraph adds only "bold", with no heading, because a selection within one block is copied
    // as its text.
    const ClipboardContent word = inner.session.cutSelection();
    EXPECT_EQ(word.text, QStringLiteral("bold"));
    EXPECT_EQ(inner.session.state().doc(), doc(h1("a  move"), p("x")).node);
    // The cursor moves down into the paragraph "x", and the expected result shows the paste
    // landing after the x.
    inner.step("key ArrowDown");
    inner.session.paste(word);
    EXPECT_EQ(inner.session.state().doc(), doc(h1("a  move"), p("xbold")).node);
}

// Worked positions: "a word b" has size 10 with its tokens and "end" has size 5, so the content is
// 15 and dropAtEnd is 14, just after "end". Removing the four letters of "word" before it moves
// the drop point to 10, where the moved word starts. The moved word then spans 10 to 14, so 12
// lies inside the selection.
TEST(DragDropTest, MovesTextAndImagesAndTakesContentFromOutside) {
    ScriptedSession text(doc(p("a <a>word<b> b"), p("end")));
    const int dropAtEnd = text.session.state().doc().content().size() - 1;
    EXPECT_TRUE(text.session.run(moveSelectionTo(dropAtEnd)));
    EXPECT_EQ(text.session.state().doc(), doc(p("a  b"), p("endword")).node);
    EXPECT_EQ(text.session.state().selection().from(), dropAtEnd - 4);
    // Dropping onto the selection itself does nothing.
    EXPECT_FALSE(text.session.run(moveSelectionTo(dropAtEnd - 2)));

    // The image is node-selected and dropped at the very end of the document. It lands after the
    // last paragraph, an empty paragraph follows it, and the selection stays a node selection on
    // the image.
    ScriptedSession image(doc(p("a"), "<node>", img("i.png"), p("bc")));
    EXPECT_TRUE(image.session.run(moveSelectionTo(image.session.state().doc().content().size())));
    EXPECT_EQ(image.session.state().doc(), doc(p("a"), p("bc"), img("i.png"), p()).node);
    EXPECT_EQ(image.session.state().selection().kind(), Selection::Kind::Node);

    // Content from outside is dropped at 2, after the "a" in "ab". With no HTML, its plain text is
    // read as inline markdown, so the stars become bold.
    ScriptedSession outside(doc(p("ab")));
    EXPECT_TRUE(
        outside.session.run(dropAt({QString(), QStringLiteral("X **y**"), std::nullopt}, 2)));
    EXPECT_EQ(outside.session.state().doc(), doc(p("aX ", strong("y"), "b")).node);
}

} // namespace
} // namespace zorel::editor::commands::test
