// The commands the formatting toolbar and the link dialog run.
#include "editor/commands/block_commands.h"
#include "editor/commands/insert_commands.h"
#include "editor/commands/link_commands.h"
#include "editor/commands/list_commands.h"
#include "editor/commands/mark_commands.h"
#include "editor/commands/quote_commands.h"

#include "session_cases.h"

namespace zorel::editor::commands::test {
namespace {

// One toolbar command run on a tagged document. applies is what both canRun and run must return;
// when it is false, after is expected to equal before.
struct CommandCase {
    const char* name;
    Doc before;
    Command command;
    Doc after;
    bool applies = true;
};

// The dry run and the real run must agree with applies. Only the cursor head is checked, and only
// when the expected document has an "a" tag.
void expectCommand(const CommandCase& c) {
    SCOPED_TRACE(c.name);
    ScriptedSession scripted(c.before);
    EXPECT_EQ(canRun(c.command, scripted.session.state()), c.applies);
    EXPECT_EQ(scripted.session.run(c.command), c.applies);
    EXPECT_EQ(scripted.session.state().doc(), c.after.node);
    if (c.after.has("a")) {
        EXPECT_EQ(scripted.session.state().selection().head(), c.after.tag("a")) << "cursor";
    }
}

// Choosing the heading level a block already has turns it back into a paragraph, while another
// level only changes the level. Wherever the last block stops being a plain paragraph, the
// expected document ends with a new empty paragraph.
TEST(ToolbarCommandsTest, BlocksListsAndQuotes) {
    const std::vector<CommandCase> cases = {
        {"H2 in a level-2 heading makes a paragraph", doc(h2("a<a>b"), p()), toggleHeading(2),
         doc(p("ab"), p())},
        {"H1 in a level-2 heading makes a level-1 heading", doc(h2("a<a>b"), p()), toggleHeading(1),
         doc(h1("ab"), p())},
        {"H1 in an empty note", doc(p("<a>")), toggleHeading(1), doc(h1(), p())},
        {"H3 on a nested list item lifts it out of its list",
         doc(ul(li(p("a"), ul(li(p("<a>b")))))), toggleHeading(3),
         doc(ul(li(p("a"), h(3, "b"))), p())},
        {"headings over two blocks", doc(p("<a>a"), blockquote(p("b<b>"))), toggleHeading(1),
         doc(h1("a"), blockquote(h1("b")), p())},
        {"bullet list wraps and joins the lists around",
         doc(ul(li(p("a"))), p("<a>b"), ul(li(p("c")))), toggleList(NodeType::BulletList),
         doc(ul(li(p("a")), li(p("b")), li(p("c"))), p())},
        {"ordered list over a bullet list takes the type with default attributes",
         doc(block(NodeType::BulletList, {{"tight", false}}, {li(p("<a>a")), li(p("b"))}), p()),
         toggleList(NodeType::OrderedList), doc(ol(li(p("a")), li(p("b"))), p())},
        {"a bullet list inside a bullet list lifts the selected items",
         doc(ul(li(p("a")), li(p("<a>b")), li(p("c<b>"))), p()), toggleList(NodeType::BulletList),
         doc(ul(li(p("a"))), p("b"), p("c"), p())},
        {"quote wraps", doc(p("<a>a"), p("b<b>")), toggleQuote(),
         doc(blockquote(p("a"), p("b")), p())},
        {"quote in a list item quotes the list", doc(ul(li(p("<a>a")))), toggleQuote(),
         doc(blockquote(ul(li(p("a")))), p())},
        {"quote lifts out of a quote", doc(blockquote(p("a"), p("<a>b")), p()), toggleQuote(),
         doc(blockquote(p("a")), p("b"), p())},
        {"code block from a heading", doc(h1("<a>a"), p()), toggleCodeBlock(), doc(pre("a"), p())},
    };
    // Each case starts a fresh ScriptedSession, so no history or selection carries over from one
    // case to the next.
    for (const CommandCase& c : cases)
        expectCommand(c);
}

TEST(ToolbarCommandsTest, RulesImagesAndContent) {
    // Built by hand to match what insertImage makes, with a src attribute and nothing else.
    const Node image = Node::create(NodeType::Image, {{"src", "data:image/png;base64,AA=="}});
    // The rule in a code block is refused by both canRun and run. In a list item, the rule and the
    // paragraph after it stay inside the item, and the cursor lands in that new paragraph.
    const std::vector<CommandCase> cases = {
        {"rule in the middle splits the paragraph and the cursor goes after", doc(p("ab<a>cd")),
         insertRule(), doc(p("ab"), hr(), p("<a>cd"))},
        {"rule before an image selects the image", doc(p("<a>"), img("i.png"), p()), insertRule(),
         doc(hr(), img("i.png"), p())},
        {"rule at the end of a list item adds a paragraph after it", doc(ul(li(p("a<a>"))), p("z")),
         insertRule(), doc(ul(li(p("a"), hr(), p("<a>"))), p("z"))},
        {"no rule in a code block", doc(pre("a<a>"), p()), insertRule(), doc(pre("a"), p()), false},
        {"an image splits a paragraph", doc(p("ab<a>cd")),
         insertImage("data:image/png;base64,AA=="), doc(p("ab"), Built(image), p("cd"))},
        {"an image replaces an empty paragraph", doc(p("a"), p("<a>"), p("b")),
         insertImage("data:image/png;base64,AA=="), doc(p("a"), Built(image), p("b"))},
        {"plain content takes the marks at the cursor", doc(p(strong("a<a>"))),
         insertContent(" plain"), doc(p(strong("a plain")))},
        {"content is read as note text", doc(p("x<a>")), insertContent("*it* [l](u.md)"),
         doc(p("x", em("it"), " ", a("u.md", "l")))},
        {"content keeps its white space", doc(p("x<a>y")), insertContent("  two  "),
         doc(p("x  two  y"))},
    };
    for (const CommandCase& c : cases)
        expectCommand(c);
    // The type comes from the file's extension in any letter case, with ".JPG" giving jpeg and
    // ".svg" giving svg+xml. A dot in a directory name is not mistaken for the extension. The
    // second argument is the file's bytes, base64-encoded after the comma, and empty bytes leave
    // nothing after it.
    EXPECT_EQ(imageDataAddress("/p/a.JPG", "ab"), QStringLiteral("data:image/jpeg;base64,YWI="));
    EXPECT_EQ(imageDataAddress("/p/a.webp", ""), QStringLiteral("data:image/webp;base64,"));
    EXPECT_EQ(imageDataAddress("/p.d/a.svg", "<"),
              QStringLiteral("data:image/svg+xml;base64,PA=="));
}

TEST(ToolbarCommandsTest, MarksStylesAndLinks) {
    const std::vector<CommandCase> cases = {
        {"font size on a word", doc(p("a <a>word<b>")), setTextStyle("fontSize", "24px"),
         doc(p("a ", span({{"fontSize", "24px"}}, "word")))},
        {"colour then reset", doc(p(span({{"color", "#a78bfa"}}, "<a>w<b>"))), removeTextColor(),
         doc(p("w"))},
        {"styles do not reach inline code", doc(p(code("<a>c<b>"))), setTextStyle("color", "#fff"),
         doc(p(code("c"))), false},
        {"a link on the selection replaces the old one", doc(p(a("old", "<a>li"), "nk<b>")),
         setLink("https://new.org"), doc(p(a("https://new.org", "link")))},
        {"a refused address changes nothing", doc(p("<a>x<b>")), setLink("example.org/a"),
         doc(p("x")), false},
        {"the dialog with a cursor and text inserts a link", doc(p("see <a>")),
         confirmLink("./docs.md", "Docs"), doc(p("see ", a("./docs.md", "Docs")))},
        {"with a refused address the text goes in plain", doc(p("<a>")),
         confirmLink("foo:bar", "Docs"), doc(p("Docs"))},
        {"with a selection the text is ignored", doc(p("<a>word<b>")),
         confirmLink("https://x.org", "ignored"), doc(p(a("https://x.org", "word")))},
    };
    for (const CommandCase& c : cases)
        expectCommand(c);

    // With a cursor, marks and links are pending for the next text.
    ScriptedSession scripted(doc(p("a<a>")));
    // At a cursor, bold and then the link are both held for the next typed text. They end up with
    // the link outside the bold.
    EXPECT_TRUE(scripted.session.run(toggleMark(MarkType::Bold)));
    EXPECT_TRUE(scripted.session.run(setLink("https://x.org")));
    scripted.step("type b");
    EXPECT_EQ(scripted.session.state().doc(), doc(p("a", a("https://x.org", strong("b")))).node);
}

} // namespace
} // namespace zorel::editor::commands::test
