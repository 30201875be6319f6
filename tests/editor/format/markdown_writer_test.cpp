// The note writer: blocks, containers, lists, code, images, marks, delimiters and escaping.
#include "editor/format/markdown_writer.h"

#include "editor/model/builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

using namespace test;

// A parameterised case: the document to write and the exact markdown expected, as UTF-8.
struct WriterCase {
    const char* name;
    Doc document;
    const char* markdown;
};

void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.name;
}

class MarkdownWriterTest : public ::testing::TestWithParam<WriterCase> {};

// The written text is streamed on failure so that whitespace differences can be seen.
TEST_P(MarkdownWriterTest, WritesTheText) {
    const QString written = writeMarkdown(GetParam().document.node);
    EXPECT_EQ(written, QString::fromUtf8(GetParam().markdown)) << written.toStdString();
}

// Bullet list with tight set to false, as in the reader tests.
Built looseUl(std::initializer_list<Built> items) {
    return block(NodeType::BulletList, {{"tight", false}}, items);
}

// The expected texts fix these rules. An empty paragraph and a trailing hard break are dropped,
// and characters that would start markup are escaped, at a block start only where they would begin
// a block. Adjacent lists of one kind alternate `-`/`*` and `.`/`)` with two blank lines between
// them. Ordered numbers are right-aligned, for example ` 9)` and `10)`, and a start of 0 is
// written as 1. Spaces move outside delimiters, and inline code uses a longer backtick run when
// the code contains backticks.
const WriterCase writerCases[] = {
    {"empty_document", doc(p()), ""},
    {"whole_note",
     doc(h2("Project"), p("Some ", strong("bold"), " text"),
         ul(li(p("a")), li(p("b"), ul(li(p("c"))))), ol(li(p("x")), li(p("y"))),
         preLang("text", "two  spaces stay"), hr(),
         p("Text with ", u("under"), " and ", span({{"color", "#a78bfa"}}, "purple"), " words")),
     "## Project\n\nSome **bold** text\n\n- a\n- b\n  - c\n\n1. x\n2. y\n\n```text\ntwo  spaces "
     "stay\n```\n\n---\n\nText with <u>under</u> and <span style=\"color: #a78bfa\">purple</span> "
     "words"},
    {"blockquote_of_two_paragraphs", doc(blockquote(p("quoted"), p("more"))),
     "> quoted\n>\n> more"},
    {"empty_paragraph_vanishes", doc(p("a"), p(), p("b")), "a\n\nb"},
    {"hard_breaks", doc(p("a", br(), "b", br())), "a\\\nb"},
    {"hard_break_in_quote", doc(blockquote(p("a", br(), "b"))), "> a\\\n> b"},
    {"escaping", doc(p("2 < 3 a_b _a [[Note]] *x* `c` ~s~ \\")),
     "2 &lt; 3 a_b \\_a \\[\\[Note\\]\\] \\*x\\* \\`c\\` \\~s\\~ \\\\"},
    {"paragraph_start_escapes", doc(p("# x"), p("1. x"), p("+ x"), p("-x"), h1("# x")),
     "\\# x\n\n1\\. x\n\n\\+ x\n\n\\-x\n\n# # x"},
    {"bang_before_link", doc(p("!", a("u", "x"))), "\\![x](u)"},
    {"code_fence_longer_than_content", doc(pre("```")), "````\n```\n````"},
    {"code_ending_with_line_feed_keeps_it", doc(pre("a\n")), "```\na\n\n```"},
    {"image_then_paragraph", doc(img("a (1).png", "*alt*"), p("x")),
     "![\\*alt\\*](a%20\\(1\\).png)\n\nx"},
    {"image_title", doc(block(NodeType::Image, {{"src", "a.png"}, {"title", "say \"hi\""}}, {})),
     "![](a.png \"say \\\"hi\\\"\")"},
    {"bold_spaces_only", doc(p("a", strong("  "), "b")), "a  b"},
    {"white_space_outside_delimiters", doc(p("x", strong(" word "), "y")), "x **word** y"},
    {"delimiter_moves_in_over_punctuation", doc(p("x", strong("(note)"))), "x(**note)**"},
    {"delimiter_moves_out_over_punctuation", doc(p(strong("word."), "b")), "**word**.b"},
    {"bullet_lists_alternate", doc(ul(li(p("a"))), ul(li(p("b"), hr())), ul(li(hr()))),
     "- a\n\n\n* b\n\n  ---\n\n\n- ***"},
    {"ordered_lists_alternate", doc(ol(li(p("a"))), ol(li(p("b"))), ol(li(p("c")))),
     "1. a\n\n\n1) b\n\n\n1. c"},
    {"ordered_from_zero_and_widths",
     doc(olFrom(0, li(p("a"))), olFrom(9, li(p("a")), li(p("b", br(), "c")))),
     "1. a\n\n\n 9) a\n10) b\\\n    c"},
    {"loose_list", doc(looseUl({li(p("a"), p("b")), li(p("c"))})), "- a\n\n  b\n\n- c"},
    {"tight_item_with_code_stays_tight", doc(ul(li(p("a"), pre("c"), p("d")))),
     "- a\n  ```\n  c\n  ```\n  d"},
    {"tight_item_with_two_paragraphs", doc(ul(li(p("a"), p("b")))), "- a\n\n  b"},
    {"item_starting_with_rule", doc(ul(li(p(), hr()))), "- ***"},
    {"empty_quote", doc(blockquote(p())), ">"},
    {"empty_item", doc(ul(li(p()), li(p("x")))), "-\n- x"},
    {"marks_in_rank_order", doc(p(a("https://a.b", strong(em("x"))))), "[***x***](https://a.b)"},
    {"short_link", doc(p(a("https://a.b/c", "https://a.b/c"))), "<https://a.b/c>"},
    // Addresses are written as the reader keeps them, percent-encoded.
    {"link_escapes_address", doc(p(a("a(b)\" ü", "x"))), "[x](a\\(b\\)%22%20%C3%BC)"},
    {"bold_stays_open_across_italic", doc(p(strong("a ", em("b"), " c"))), "**a *b* c**"},
    {"link_stays_open_when_marks_reorder", doc(p(a("u", strong("a")), a("u", strong(em("b"))))),
     "[**a*b***](u)"},
    {"marks_close_before_break", doc(p(strong("a"), br(), "b")), "**a**\\\nb"},
    {"marks_stay_open_across_break", doc(p(strong("a", br(), "b"))), "**a\\\nb**"},
    {"inline_code", doc(p(code("a"), " ", code("x`y"), " ", code(" z "))), "`a` `` x`y `` `  z  `"},
    {"link_around_code", doc(p(a("u", code("f()")))), "[`f()`](u)"},
    {"link_around_code_and_text", doc(p(a("u", "a ", code("b"), strong(" c")))),
     "[a `b` **c**](u)"},
    {"task_marker_unescaped_in_items_only", doc(ul(li(p("[x] done"))), p("[ ] no")),
     "- [x] done\n\n\\[ \\] no"},
    {"fence_info_after_the_language",
     doc(block(NodeType::CodeBlock, {{"language", "py"}, {"meta", "title=\"a b\""}}, {"x"})),
     "```py title=\"a b\"\nx\n```"},
    {"source_kept_as_written",
     doc(source("frontMatter", "---\na: *b*\n---"), p("x"),
         blockquote(source("html", "<div>\n\n</div>"))),
     "---\na: *b*\n---\n\nx\n\n> <div>\n>\n> </div>"},
    {"inline_source_kept_as_written", doc(p("!", inlineSource("[![a](i)](u)"), " 2 > 1")),
     "\\![![a](i)](u) 2 &gt; 1"},
    {"strike", doc(p(strike("gone"))), "~~gone~~"},
    {"heading_end_hashes", doc(h(3, "C #")), "### C \\#"},
    {"entity_like_text", doc(p("&amp; & x")), "\\&amp; & x"},
};

// The generated test name is the case name, so each name must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, MarkdownWriterTest, ::testing::ValuesIn(writerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MarkdownWriter, WritesUtf8AsTheTextConverted) {
    // Long enough to be converted in several parts, with characters outside the basic plane
    // (two UTF-16 units each) at the ends of lines and inside them.
    std::vector<Node> blocks;
    // 3000 paragraphs, each holding two characters outside the basic plane. firstChild takes each
    // block out of its one-block document.
    for (int i = 0; i < 3000; ++i)
        blocks.push_back(doc(p(QStringLiteral("line %1 \u00E9\U0001F600 text\U0001F600").arg(i)))
                             .node.firstChild());
    blocks.push_back(doc(ul(li(p("\U0001F600")), li(p(strong("b"))))).node.firstChild());
    const Node document = Node::create(NodeType::Doc, {}, Fragment(blocks));
    const QByteArray utf8 = writeMarkdownUtf8(document);
    // More than 64 KiB of output means the conversion runs in several parts.
    EXPECT_GT(utf8.size(), 64 * 1024);
    // The UTF-8 writer must give exactly the bytes that converting the QString result would give.
    EXPECT_EQ(utf8, writeMarkdown(document).toUtf8());
    // A short document writes just its text, with no trailing line feed.
    EXPECT_EQ(writeMarkdownUtf8(doc(p("x")).node), QByteArray("x"));
}

} // namespace
} // namespace zorel::editor::format
