// HTML into documents: the correspondence table, style rules, ignored elements, white space
// and the content rules.
#include "editor/format/html_reader.h"

#include "editor/model/builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

using namespace test;

// One row of the table: name labels the test instance, html is UTF-8 text handed to
// documentFromHtml, and expected is a builder result whose node is the whole tree the reader must
// produce.
struct HtmlCase {
    const char* name;
    const char* html;
    Doc expected;
};

// gtest calls this overload to print a parameter; printing only the name keeps failure messages
// short instead of dumping the expected tree.
void PrintTo(const HtmlCase& c, std::ostream* out) {
    *out << c.name;
}

// Shorthand for text under a span mark whose only attribute is color, as the colour cases expect.
Built colored(const QString& color, const char* text) {
    return span({{"color", color}}, text);
}

// Parameterised fixture with no state of its own; each HtmlCase below becomes one test.
class HtmlReaderTest : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlReaderTest, ReadsTheDocument) {
    // The comparison is on whole node trees, so block structure, attributes such as tight or
    // start, marks and text must all match, not just the text.
    EXPECT_EQ(documentFromHtml(QString::fromUtf8(GetParam().html)), GetParam().expected.node);
}

// Rules the rows pin down: empty input still gives one empty paragraph; a list is tight unless its
// own items hold p elements, and data-tight overrides that; an image leaves its paragraph,
// splitting it and trimming the spaces beside it ("text " becomes "text"); refused link schemes
// keep only the text; code excludes every other mark; an empty blockquote gains a paragraph while
// an empty list vanishes; table cells join into one paragraph with collapsed white space.
const HtmlCase htmlCases[] = {
    {"empty", "", doc(p())},
    {"paragraphs", "<p>a</p><p>b</p>", doc(p("a"), p("b"))},
    {"headings", "<h2>Two</h2><h6>Six</h6>", doc(h(2, "Two"), h(6, "Six"))},
    {"empty_heading_stays", "<h1></h1>", doc(h1())},
    {"blockquote", "<blockquote><p>q</p></blockquote>", doc(blockquote(p("q")))},
    {"tight_list_without_p", "<ul><li>a</li><li>b</li></ul>", doc(ul(li(p("a")), li(p("b"))))},
    {"loose_list_with_p", "<ul><li><p>a</p></li></ul>",
     doc(block(NodeType::BulletList, {{"tight", false}}, {li(p("a"))}))},
    {"data_tight_wins", "<ul data-tight=\"true\"><li><p>a</p></li></ul>", doc(ul(li(p("a"))))},
    // Only the paragraphs of a list's own items tell whether it is tight.
    {"loose_sublist_leaves_the_list_tight", "<ul><li>a<ul><li><p>b</p></li></ul></li></ul>",
     doc(block(NodeType::BulletList, {{"tight", true}},
               {li(p("a"), block(NodeType::BulletList, {{"tight", false}}, {li(p("b"))}))}))},
    {"paragraph_of_an_item_makes_the_list_loose", "<ul><li><p>a</p><ul><li>b</li></ul></li></ul>",
     doc(block(NodeType::BulletList, {{"tight", false}},
               {li(p("a"), block(NodeType::BulletList, {{"tight", true}}, {li(p("b"))}))}))},
    {"ordered_start_and_type", "<ol start=\"3\" type=\"a\"><li>x</li></ol>",
     doc(block(NodeType::OrderedList, {{"start", 3}, {"type", "a"}}, {li(p("x"))}))},
    {"item_gets_its_paragraph", "<ul><li><ul><li>x</li></ul></li></ul>",
     doc(ul(li(p(), ul(li(p("x"))))))},
    {"text_loose_in_a_list_becomes_an_item", "<ul>x<li>y</li></ul>",
     doc(ul(li(p("x")), li(p("y"))))},
    {"code_block_keeps_white_space", "<pre><code class=\"x language-js y\">a  b\n  c</code></pre>",
     doc(preLang("js", "a  b\n  c"))},
    {"code_block_without_language", "<pre>x<br>y</pre>", doc(pre("x\ny"))},
    {"rule_and_break", "<p>a<br>\nb</p><hr>", doc(p("a", br(), "b"), hr())},
    {"image_splits_its_paragraph", "<p>text <img src=\"a.png\" alt=\"2024\"> more</p>",
     doc(p("text"), img("a.png", "2024"), p("more"))},
    {"emptied_paragraph_vanishes", "<p><img src=\"a.png\"></p>", doc(img("a.png"))},
    {"image_without_src_is_nothing", "<p>a<img alt=\"x\"></p>", doc(p("a"))},
    {"data_image", "<img src=\"data:image/png;base64,AA==\">",
     doc(img("data:image/png;base64,AA=="))},
    {"marks_by_tag",
     "<p><strong>b</strong><b>b</b><em>i</em><i>i</i><s>s</s><del>s</del><strike>s</strike>"
     "<u>u</u><code>c</code></p>",
     doc(p(strong("bb"), em("ii"), strike("sss"), u("u"), code("c")))},
    {"b_with_normal_weight_is_plain", "<p><b style=\"font-weight: normal\">x</b></p>", doc(p("x"))},
    {"i_with_normal_style_is_plain", "<p><i style=\"font-style:normal\">x</i></p>", doc(p("x"))},
    {"span_weight_700_is_bold_without_style", "<p><span style=\"font-weight: 700\">x</span></p>",
     doc(p(strong("x")))},
    {"weight_400_removes_bold", "<p><strong><span style=\"font-weight:400\">x</span></strong></p>",
     doc(p("x"))},
    {"weight_rules",
     "<p><em style=\"font-weight:bolder\">a</em><em style=\"font-weight:450\">b</em></p>",
     doc(p(strong(em("a")), em("b")))},
    {"style_italic_strike_underline",
     "<div style=\"font-style: italic; text-decoration: underline line-through\">x</div>",
     doc(p(em(strike(u("x")))))},
    {"last_colour_wins", "<p><span style=\"color: red; color: 'blue'\">x</span></p>",
     doc(p(colored("blue", "x")))},
    // A line feed kept in a value would break the tag it is written into.
    {"white_space_in_a_colour_is_one_space",
     "<p><span style=\"color: rgb(1,\n2,\n\n3)\">x</span></p>",
     doc(p(colored("rgb(1, 2, 3)", "x")))},
    {"nested_spans_inherit",
     "<p><span style=\"color: red\">a<span style=\"font-size: 18px\">b</span></span></p>",
     doc(p(colored("red", "a"), span({{"color", "red"}, {"fontSize", "18px"}}, "b")))},
    {"bare_span_gives_its_text", "<p><span>x</span><kbd>y</kbd><mark>z</mark></p>", doc(p("xyz"))},
    {"link", "<p><a href=\"page.html\" title=\"t\">x</a></p>",
     doc(p(marked(Mark::create(MarkType::Link, {{"href", "page.html"}, {"title", "t"}}), {"x"})))},
    {"refused_scheme_keeps_text",
     "<p><a href=\"foo:bar\">x</a><a href=\"java\nscript:y\">z</a></p>", doc(p("xz"))},
    {"relative_folder_link_is_kept", "<p><a href=\"sub/note.md\">n</a></p>",
     doc(p(a("sub/note.md", "n")))},
    {"code_excludes_other_marks", "<p><strong><code>c</code></strong><code><em>d</em></code></p>",
     doc(p(code("cd")))},
    {"ignored_elements",
     "<p>a<!-- c --><script>s</script><style>x</style><noscript>n</noscript>"
     "<object>o</object>b</p>",
     doc(p("ab"))},
    {"block_elements_give_blocks", "<div>a<div>b</div>c</div>", doc(p("a"), p("b"), p("c"))},
    {"table_text_is_one_paragraph", "<table><tr><td>a</td> <td>b</td></tr></table>", doc(p("a b"))},
    {"white_space_collapses", "<p>  a \n\t b  </p>", doc(p("a b"))},
    {"white_space_between_marks", "<p>a <em> b</em></p>", doc(p("a ", em("b")))},
    {"inline_text_outside_blocks", "x<p>y</p>", doc(p("x"), p("y"))},
    {"inline_after_block_in_item", "<ul><li><p>a</p>b</li></ul>",
     doc(block(NodeType::BulletList, {{"tight", false}}, {li(p("a"), p("b"))}))},
    {"empty_blockquote_gets_paragraph", "<blockquote></blockquote>", doc(blockquote(p()))},
    {"empty_list_vanishes", "<ul></ul><p>x</p>", doc(p("x"))},
    // Kept source as no note holds it: empty, or with white space at an edge (which a note
    // would drop at a paragraph's edge) is text.
    {"empty_kept_source_is_nothing", "s <t data-inline-source>", doc(p("s"))},
    {"kept_source_with_white_space_at_an_edge_is_text",
     "<p>a<span data-inline-source=\" *b*\">x</span></p>", doc(p("a *b*"))},
};

// The generator turns each case's name into the test's suffix, so names must be unique and made
// only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlReaderTest, ::testing::ValuesIn(htmlCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorel::editor::format
