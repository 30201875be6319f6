// The markdown reader builds the element tree from cmark's tree where it can; the document
// it reads must be the one the general HTML parser gives for cmark's HTML, for every input.
#include "commonmark_examples.h"
#include "editor/format/detail/front_matter.h"
#include "editor/format/detail/html_tree_reader.h"
#include "editor/format/detail/parsed_note.h"
#include "editor/format/html_reader.h"
#include "editor/format/markdown_reader.h"
#include "generators/generated_note.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

// Notes where inline HTML, tables, nesting and refused addresses meet.
const std::vector<QString>& edgeCases() {
    // Each string puts stress on a point where the tree built from cmark could differ from a
    // general HTML parse. These include unclosed and misnested tags, upper-case tag names,
    // repeated attributes, refused link schemes, very deep nesting, mixed line endings, NULs and
    // empty input. The static local is built on the first call and reused afterwards.
    static const std::vector<QString> cases{
        "a <u>b</u> c",
        "a <U>b</U> c <u>**d**</u>",
        "<span style=\"color: red\">a **b** c</span> d",
        "<span style='color: #00ff00; font-size: 20px'>a</span> <span style=\"color: red\" "
        "style=\"color: blue\">b</span>",
        "<span style=\"color: red\">a **b</span> c**",
        "*a <u>b* c</u> d",
        "<u>a\n\nb</u>",
        "a <u>b",
        "a </u> b",
        "<u>a</u\n>",
        "<span/>a",
        "<span style=\"color:red\">a&amp;b&nbsp;c</span>",
        "<span title=a>b</span>",
        "a<br>b<br/>c<br />\nd",
        "a  \nb\\\nc",
        "[<a href=\"x\">a</a>](y)",
        "<a href=\"https://example.org\">a</a> <a href=\"javascript:alert(1)\">b</a>",
        "a <!-- c --> b",
        "<div>\n*a*\n</div>\n\nb",
        "<u>\na\n</u>\n\n<u>\nb\n</u>",
        "<table><tr><td>a</td></tr></table>",
        "| a | b |\n|:-|-:|\n| *c* | <u>d</u> |\n| e \\| f | |",
        "| a |\n| --- |",
        "- a\n- b\n  - c\n\n    d\n- e",
        "1. a\n2. b\n\n   c\n3) d",
        "- a\n  ```\n  code\n  ```\n  b",
        QString(150, u'>') + " deep",
        QString("- ").repeated(120) + "deep",
        QString(500, u'*') + "a" + QString(500, u'*'),
        QString("<u>").repeated(300) + "a" + QString("</u>").repeated(300),
        "[a](javascript:alert(1)) ![b](vbscript:x) [c](<sub/note.md>) [d](https://exa mple.org)",
        "![a *b*](c \"t\") text ![d](e) end",
        "```\n\n  \n```\n\n```c\u00a0x y\nint a;\n```\n\n    indented\n\n```\n```",
        "a\r\nb\r\n\r\n```\r\nc\r\n```\r\n<u>d\r\ne</u>",
        "a\rb",
        QString("a") + QChar(0) + "b <u>c" + QChar(0) + "</u>",
        "&lt;u&gt; &amp;amp; &quot; ' \" &copy; &#x27;",
        "`<u>code</u>` <code>a  b</code>",
        "# h <u>1</u>\n\nSetext\n===",
        "~~del~~ ~single~ <s>s</s> <del>d</del> <strike>x</strike>",
        "<b style=\"font-weight: normal\">a</b><i>b</i><sub>c</sub><sup>d</sup><mark>e</mark>",
        "<p>a</p>",
        "<pre>\nx</pre>",
        "a <script>alert(1)</script> b",
        "<textarea>\n*a*\n\nb",
        "",
        "\n\n",
    };
    return cases;
}

// The fixed seed 3 gives the same 30 notes on every run. The size passed for each note is 200 plus
// random() % 4000, so it ranges from 200 to 4199.
std::vector<QString> generatedNotes() {
    std::mt19937 random(3);
    std::vector<QString> notes;
    for (int i = 0; i < 30; ++i)
        notes.push_back(generators::generatedNote(random, 200 + int(random() % 4000)));
    return notes;
}

// Compares the markdown reader with the general parser's reading of the same HTML, and
// tells whether the tree was built without parsing HTML. The parser of rendered HTML is
// held to the same.
bool expectSameDocument(const QString& note, const std::string& label) {
    // Front matter is found before cmark reads the rest.
    const std::optional<FrontMatter> frontMatter = findFrontMatter(note);
    // Only the text after the front matter is compared, starting at bodyStart. Without the cut,
    // cmark would read the front matter as markdown.
    const QString markdown = frontMatter ? note.mid(frontMatter->bodyStart) : note;
    const QByteArray html = markdownToHtml(markdown);
    // The reference document is what the general HTML parser makes of cmark's HTML, with spaces in
    // code kept.
    const Node expected = documentFromHtmlText(html, CodeSpaces::Kept);
    // All three readings must equal that reference: readMarkdown itself, the parser of rendered
    // HTML and the tree built from cmark. The label and both texts are printed on failure.
    EXPECT_EQ(readMarkdown(markdown), expected) << label << "\n--- markdown:\n"
                                                << markdown.toStdString() << "\n--- html:\n"
                                                << html.toStdString();
    // parseRenderedHtml returns nothing for HTML it refuses. In that case this check is skipped.
    if (const std::optional<HtmlTree> parsed = parseRenderedHtml(html)) {
        EXPECT_EQ(documentFromHtmlTree(*parsed, CodeSpaces::Kept), expected)
            << label << " (rendered HTML)";
    }
    // markdownToHtmlTree returns nothing when it cannot build the tree from cmark's tree. The bool
    // returned tells the callers which notes were built, so they can count them.
    const std::optional<HtmlTree> built = markdownToHtmlTree(markdown);
    if (built) {
        EXPECT_EQ(documentFromHtmlTree(*built, CodeSpaces::Kept), expected)
            << label << " (built tree)";
    }
    return built.has_value();
}

// The spec path comes from the ZOREL_COMMONMARK_SPEC macro. Each example's number goes into its
// label, so a failure names the example.
TEST(MarkdownHtmlTree, ReadsEveryCommonMarkExampleAsTheGeneralParserDoes) {
    const std::vector<Example> examples =
        loadCommonMarkExamples(QStringLiteral(ZOREL_COMMONMARK_SPEC));
    // Fewer than 601 examples means the spec was not fetched; the message names the command that
    // fetches it.
    ASSERT_GT(examples.size(), 600u) << "run `npm ci` in tests/";
    // taken adds each bool result as 0 or 1, counting the examples whose tree was built directly.
    int taken = 0;
    for (const Example& example : examples)
        taken += expectSameDocument(example.markdown, "example " + std::to_string(example.number));
    // Most examples have no raw HTML; the comparison must not pass by refusing everything.
    EXPECT_GT(taken, 500);
}

// Unlike the other tests, every generated note must be built directly, since EXPECT_TRUE fails on
// any single refusal.
TEST(MarkdownHtmlTree, ReadsGeneratedNotesAsTheGeneralParserDoes) {
    for (const QString& note : generatedNotes())
        EXPECT_TRUE(expectSameDocument(note, "generated note")) << "refused a generated note";
}

TEST(MarkdownHtmlTree, ReadsInlineHtmlTablesAndNestingAsTheGeneralParserDoes) {
    int taken = 0;
    for (size_t i = 0; i < edgeCases().size(); ++i)
        taken += expectSameDocument(edgeCases()[i], "edge case " + std::to_string(i));
    // At least 21 of the edge cases must be built directly, so the comparison cannot pass by
    // refusing them.
    EXPECT_GT(taken, 20);
}

// Random mixtures of the pieces markdown and the notes' inline HTML are made of.
TEST(MarkdownHtmlTree, ReadsRandomMarkupAsTheGeneralParserDoes) {
    // The pieces are delimiters, link and image parts, list, quote and heading markers, fences,
    // table rows, raw tags, entities and line endings. Joined at random, they form constructs that
    // reach across piece boundaries.
    static const QStringList pieces{
        "word",
        " ",
        "  ",
        "\n",
        "\n\n",
        "  \n",
        "\\\n",
        "*",
        "**",
        "_",
        "~~",
        "`",
        "[",
        "]",
        "](x)",
        "](<a b>)",
        "![",
        "- ",
        "1. ",
        "> ",
        "    ",
        "```",
        "| ",
        " |",
        "\n|-|-|\n",
        "# ",
        "<u>",
        "</u>",
        "<span style=\"color: red\">",
        "</span>",
        "<br>",
        "<em>",
        "</em>",
        "&amp;",
        "](x \"t\")",
        "](<x\r\ny>)",
        "![a *b*](c)",
        "\u00e9",
        "&#x27;",
        "<span style='color: red'>",
        "<br/>",
        "| a |",
        "```c x\n",
        "~~~\n",
        "<u\n>",
        "\\*",
        "[x]: /y\n",
        "\r",
        "&",
        "<",
        ">",
        "\"",
        "'",
        "\r\n",
        "\t",
        "<div>",
        "</div>",
        "<!--",
        "-->",
    };
    // The fixed seed 5 gives the same 1500 inputs on every run. Each input has 1 to 24 pieces,
    // drawn with repeats allowed.
    std::mt19937 random(5);
    int taken = 0;
    for (int i = 0; i < 1500; ++i) {
        QString markdown;
        const int length = 1 + int(random() % 24);
        for (int j = 0; j < length; ++j)
            markdown += pieces[qsizetype(random() % pieces.size())];
        taken += expectSameDocument(markdown, "random markup " + std::to_string(i));
    }
    // At least 251 of the 1500 inputs must be built directly.
    EXPECT_GT(taken, 250);
}

// Each snippet is HTML that a general parser would restructure: unclosed or stray end tags, blocks
// inside paragraphs, nested anchors, custom elements, unquoted attributes, a leading line feed in
// pre, a comment, an entity and a self-closed span. parseRenderedHtml must return no tree for any
// of them.
TEST(MarkdownHtmlTree, RefusesHtmlThatAGeneralParserWouldRepair) {
    const std::vector<const char*> refused{
        "<p>a <u>b</p>",   "<p>a</u></p>",     "<p><div>a</div></p>", "<p>a<!-- c --></p>",
        "<p><span/>a</p>", "<table>a</table>", "<p>&nbsp;</p>",       "<p><a><a>x</a></a></p>",
        "<pre>\nx</pre>",  "<ul><li>a</ul>",   "<p><x-y>a</x-y></p>", "<p><span a=b>c</span></p>",
    };
    for (const char* html : refused)
        EXPECT_FALSE(parseRenderedHtml(html).has_value()) << html;
}

} // namespace
} // namespace zorel::editor::format
