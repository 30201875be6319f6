// Notes written elsewhere: every construct read and written back gives the text it came
// from, alone, mixed with ordinary markdown, at the top and inside lists and quotes.
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include "editor/model/builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

using namespace test;

// A parameterised case: the name is used for printing and as the generated test name, and the
// markdown is UTF-8 that must be written back byte for byte.
struct KeptCase {
    const char* name;
    const char* markdown;
};

// gtest calls this to print a failing parameter, so the report shows the case name and not the raw
// struct.
void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.name;
}

class KeepsSourceTest : public ::testing::TestWithParam<KeptCase> {};

// The same read document is used for both checks. The second check shows that reading the written
// text again gives a document equal to the first reading.
TEST_P(KeepsSourceTest, WritesBackWhatItRead) {
    // Cases are UTF-8 literals, converted here so non-ASCII markdown reads as characters and not
    // as Latin-1 bytes.
    const QString markdown = QString::fromUtf8(GetParam().markdown);
    const Node read = readMarkdown(markdown);
    // writeMarkdown is called again only to stream the written text into the failure message.
    EXPECT_EQ(writeMarkdown(read), markdown) << writeMarkdown(read).toStdString();
    // A second round changes nothing either.
    EXPECT_EQ(readMarkdown(writeMarkdown(read)), read);
}

// Each name must be unique and made of letters, digits and underscores, because the instantiation
// below turns it into the test's name. Inputs end without a trailing line feed, since the writer's
// output is compared whole and would not carry one. The only exception is the line feed between
// two joined string literals.
const KeptCase keptCases[] = {
    // Links around inline code.
    {"link_around_code", "See [`fs.readFile()`](https://nodejs.org/api/fs.html)."},
    {"link_mixing_code_and_text", "[the `run` command and **more**](#run) here"},
    {"linked_code_in_list_and_quote", "- [`a`](u) and [`b`](v)\n\n> [`c`](w)"},
    {"code_next_to_a_link", "`x`[y](u)`z`"},
    // Front matter.
    {"front_matter_alone", "---\ntitle: Notes\ntags: [a, b]\n---"},
    {"front_matter_then_note", "---\ntitle: x\n\nlist:\n  - y\n...\n\n# Heading\n\nText"},
    {"toml_front_matter", "+++\ntitle = \"x\"\n+++\n\nBody"},
    // Tables.
    {"table", "| a | b |\n|---|:-:|\n| `c` | d \\| e |"},
    {"table_between_paragraphs", "Before\n\n| a |\n| - |\n| 1 |\n\nAfter"},
    {"table_in_a_quote", "> | a | b |\n> |---|---|\n> | c | d |"},
    {"table_in_a_loose_item", "- item\n\n  | a |\n  |---|\n  | b |\n\n- next"},
    {"table_starting_an_item", "1. | a |\n   |---|\n   | b |"},
    // HTML blocks.
    {"comment_block", "<!-- markdownlint-disable MD033 -->\n\n# Title"},
    {"anchor_block", "<a id=\"install\"></a>\n\n## Install"},
    {"details_around_markdown",
     "<details>\n<summary>More</summary>\n\nHidden *text*\n\n</details>"},
    {"html_table", "<table>\n  <tr><td>1</td></tr>\n</table>"},
    {"centred_logo", "<p align=\"center\">\n  <img src=\"logo.png\" width=\"120\">\n</p>"},
    {"comment_in_a_tight_item", "- a\n  <!-- note -->\n- b"},
    {"comment_with_blank_line_in_quote", "> <!--\n>\n> x -->\n>\n> text"},
    // Footnotes.
    {"footnotes", "Text[^1] and more[^note].\n\n[^1]: First.\n\n[^note]: Second\n    continued."},
    {"footnote_between_paragraphs", "A[^1]\n\n[^1]: note\n\nB"},
    {"footnote_nothing_refers_to", "Text\n\n[^x]: https://example.com"},
    {"footnote_reference_in_a_list", "- a[^1]\n- b\n\n[^1]: n"},
    {"footnote_in_a_quote", "x[^q]\n\n> [^q]: q\n> more"},
    {"footnote_after_text_in_a_tight_item", "> - x\n>   [^q]: y\n\nz"},
    {"footnote_in_a_loose_item", "- a\n\n  [^q]: q\n      more\n\n- b"},
    // Every definition of a label stays, and a code block's text that looks like one too.
    {"footnote_defined_twice", "x[^n]\n\n[^n]: a\n\n[^N]: b\n\n```\n[^n]: code\n```\n\n> [^n]: c"},
    // Link reference definitions that a kept table or footnote refers to.
    {"definitions_a_table_uses", "| a | b |\n|---|---|\n| [x] | [y][Z] |\n\n[x]: https://e.com/x\n"
                                 "[z]:\n  <https://e.com/z>\n  \"Zed\""},
    {"definition_a_footnote_uses", "Text[^1].\n\n[^1]: See [the docs][].\n\n[The  Docs]: /docs"},
    {"definitions_apart_and_in_the_middle",
     "[a]: /a\n\n| [a] | [b] |\n|---|---|\n\n[b]: /b\n\nAfter"},
    // Inline source.
    {"inline_html", "2<sup>31</sup>-1 and <kbd>Ctrl</kbd>+<kbd>C</kbd>"},
    {"anchor_and_comment_inline", "Jump <a id=\"here\"></a>there <!-- hidden -->"},
    {"image_with_width_inline", "<img src=\"a.png\" width=\"40\"> inline"},
    {"badges", "[![CI](https://x.org/badge.svg)](https://x.org/actions) "
               "[![npm](https://img.org/npm.svg)](https://npm.org/x)"},
    {"badge_in_a_quote", "> [![a](i.png)](u) text"},
    {"bold_around_kbd", "Press **<kbd>x</kbd>** now"},
    // A line break before HTML that would open a block where a line starts.
    {"break_before_block_html", "a<br></div> b<br><!-- c -->"},
    // Task items, fence info, spaces in inline code.
    {"task_items", "- [ ] todo\n- [x] done\n- [X] also\n\n1. [ ] first"},
    {"task_marker_only_at_the_start", "- a \\[ \\] b\n\n\\[ \\] not in a list"},
    {"nested_task_items", "- [ ] a\n  - [x] b"},
    {"fence_info_after_the_language",
     "```{versionadded} 10.0\nx\n```\n\n```py title=\"a.py\"\ny\n```"},
    {"fence_info_with_backticks", "~~~aa ``` ~~~\nfoo\n~~~"},
    {"spaces_in_inline_code", "`a  b` and `  c  ` and `x   `"},
    {"marks_in_html_stay_marks", "<u>y</u> <span style=\"color: red\">z</span>"},
};

// The name generator returns the case's name as it stands. A duplicate, or a character gtest does
// not accept in names, would make instantiation fail.
INSTANTIATE_TEST_SUITE_P(Cases, KeepsSourceTest, ::testing::ValuesIn(keptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first argument of source names the kind of kept block: frontMatter, table or html. The kept
// text leaves out the blank lines that separate the blocks.
TEST(KeepsSource, ReadsWhatHasNoNodeAsSource) {
    EXPECT_EQ(readMarkdown(QStringLiteral("---\na: b\n---\n\n| x |\n|---|\n\n<!-- c -->")),
              doc(source("frontMatter", "---\na: b\n---"), source("table", "| x |\n|---|"),
                  source("html", "<!-- c -->"))
                  .node);
    // The raw tags and the footnote reference each become a separate inline source piece between
    // the ordinary text. The footnote definition becomes its own footnote source block.
    EXPECT_EQ(readMarkdown(QStringLiteral("a<sup>2</sup>[^1]\n\n[^1]: n")),
              doc(p("a", inlineSource("<sup>"), "2", inlineSource("</sup>"), inlineSource("[^1]")),
                  source("footnote", "[^1]: n"))
                  .node);
    // A rule, a blank line and text are no front matter.
    EXPECT_EQ(readMarkdown(QStringLiteral("---\n\na\n\n---")), doc(hr(), p("a"), hr()).node);
}

// Only [b] stays in the linkDefinitions block, because the kept table cites it. [a] is used only
// by ordinary text, so its target is resolved into the link node. [c] is dropped.
TEST(KeepsSource, KeepsOnlyTheLinkDefinitionsKeptSourceUses) {
    // The definitions that only ordinary text uses go, its links written out in full, and so
    // does one that nothing uses.
    const QString note = QStringLiteral(
        "See [a] and [b].\n\n| t |\n|---|\n| [b][] |\n\n[a]: /a\n[b]: /b\n[c]: /c");
    const Node read = readMarkdown(note);
    EXPECT_EQ(read, doc(p("See ", a("/a", "a"), " and ", a("/b", "b"), "."),
                        source("table", "| t |\n|---|\n| [b][] |"),
                        source("linkDefinitions", "[b]: /b"))
                        .node);
    // On writing, the resolved links become inline links, and the one remaining definition follows
    // the kept table after a blank line.
    EXPECT_EQ(writeMarkdown(read),
              "See [a](/a) and [b](/b).\n\n| t |\n|---|\n| [b][] |\n\n[b]: /b");
}

// A NUL is read as U+FFFD both in kept table text and in a kept HTML comment, and the characters
// after it stay. The last check shows that the replaced text is stable on a second round.
TEST(KeepsSource, NulCharacterInKeptSourceKeepsWhatFollowsIt) {
    // QChar(0) is appended between separate literals so the NUL sits inside the string at a known
    // place.
    const QString table = QStringLiteral("a") + QChar(0) + QStringLiteral("b\n:-\n\n<!--") +
                          QChar(0) + QStringLiteral(" -->");
    const QString once = writeMarkdown(readMarkdown(table));
    EXPECT_EQ(once, QStringLiteral("a\uFFFDb\n:-\n\n<!--\uFFFD -->"));
    EXPECT_EQ(writeMarkdown(readMarkdown(once)), once);
}

// A lone carriage return counts as a line end. The kept table text comes back with a line feed in
// place of each carriage return, and each pair of carriage returns separates two blocks.
TEST(KeepsSource, LinesEndedByACarriageReturnAloneKeepTheirTable) {
    EXPECT_EQ(readMarkdown(QStringLiteral("a\r\r| a | b |\r| - | - |\r| c | d |\r\r<!-- x -->")),
              doc(p("a"), source("table", "| a | b |\n| - | - |\n| c | d |"),
                  source("html", "<!-- x -->"))
                  .node);
}

// Text, code and text inside one link read as a single link mark over three inline pieces, not as
// three separate links.
TEST(KeepsSource, LinkAroundCodeReadsAsOneLinkedRun) {
    EXPECT_EQ(readMarkdown(QStringLiteral("[see `x` now](u)")),
              doc(p(a("u", "see ", code("x"), " now"))).node);
}

} // namespace
} // namespace zorel::editor::format
