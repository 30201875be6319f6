// A note reaches its final form on its first save: texts that once changed again on every
// save, and documents whose written text read back as something else.
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include "editor/model/builder.h"

#include <gtest/gtest.h>

#include <optional>

namespace zorel::editor::format {
namespace {

using namespace test;

QString save(const QString& markdown) {
    return writeMarkdown(readMarkdown(markdown));
}

struct TextCase {
    const char* name;
    const char* markdown;
    const char* firstSave;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstSaveOfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FirstSaveOfText, IsFinal) {
    const QString first = save(QString::fromUtf8(GetParam().markdown));
    EXPECT_EQ(first, QString::fromUtf8(GetParam().firstSave));
    EXPECT_EQ(save(first), first);
}

const TextCase textCases[] = {
    {"underscores_beside_underscores", "\\_\\_proto\\_\\_ and \\_\\_init\\_\\_()",
     "\\_\\_proto\\_\\_ and \\_\\_init\\_\\_()"},
    {"underscores_between_letters_stay", "snake_case_name a\\_\\_b", "snake_case_name a\\_\\_b"},
    {"space_after_html_break", "A<br> B", "A\\\nB"},
    {"space_after_break_before_bold", "A<br> <b>B</b>", "A\\\n**B**"},
    {"space_before_a_break", "a <br>b", "a\\\nb"},
    {"span_without_colour_or_size", "<span style=\"border:1px\">x</span> y", "x y"},
    {"strike_around_bold_and_italic", "<s><b>Done</b> <i>today</i></s>", "~~**Done** *today*~~"},
    {"italic_punctuation_after_a_letter", "a<i>*</i>", "a\\*"},
    {"unclosed_inline_code_stays_in_its_paragraph",
     "<country_code>-<code> x\n\nnext [link](https://a.b) here\n\n# Heading",
     "&lt;country_code&gt;-` x`\n\nnext [link](https://a.b) here\n\n# Heading"},
    // As a browser shows it: the underline goes on after the emphasis, to the paragraph's end.
    {"unclosed_inline_element_in_emphasis", "*a <u>b* c\n\nd", "*a <u>b</u>*<u> c</u>\n\nd"},
    {"image_inside_heading", "# Title ![i](i.png) more", "# Title more\n\n![i](i.png)"},
    {"heading_of_only_an_image", "## ![i](i.png)", "## \n\n![i](i.png)"},
    {"refused_autolink", "see <file:///etc/passwd> now", "see &lt;file:///etc/passwd&gt; now"},
    {"refused_link_keeps_its_brackets", "[x](file:///etc/passwd)", "\\[x\\](file:///etc/passwd)"},
    // Found by the properties over generated notes.
    {"emphasis_opening_where_other_closes", "_;<b>(_#", "*;**(***<strong>#</strong>"},
    {"emphasis_that_would_move_into_a_link", "b<b><http:>?", "b<strong>[http:](http:)?</strong>"},
    {"hard_break_at_the_start_of_a_heading", "# <br>-", "# -"},
    // A paragraph of a break alone writes nothing: the lists around it meet, and take
    // other markers to stay two lists.
    {"lists_around_a_paragraph_that_writes_nothing", "1.\n<br>\n\n3)\n\n<br>\n\n- a\n<br>\n\n- b",
     "1.\n\n\n3)\n\n- a\n\n\n* b"},
    {"underline_of_white_space_at_the_end_of_bold", "<b>=<u> </b>x", "**=**<u> x</u>"},
    // Found by fuzzing: the strike's delimiter moved past the bold one, across the nesting.
    // A text style closing after a run closes the strike inside it there too: the strike
    // opened outside the bold as if it went on, and on the next save inside it.
    {"strike_in_a_text_style_that_ends_first", "*<s><b><span style=\"color:red\">b*</b> <",
     "<span style=\"color: red\">***~~b~~***</span> ~~&lt;~~"},
    {"strike_opening_after_a_letter", "M<s><b>Done</b> <i>x</i></s>", "M<s>**Done** *x*</s>"},
    {"strike_inside_a_link_reaching_past_it", "[#](u)~~[**~** ](u)_~~",
     "[#**~~\\~~~** ](u)~~\\_~~"},
    // Kept HTML: a mark opened inside a kept element stays open past its end; kept source
    // ends no mark around it.
    {"mark_opened_inside_kept_html", "~<div><u></div>", "\\~<div><u></div></u>"},
    {"unclosed_comment_ending_a_list_item", "+ <!--\n1", "- <!--\n\n1"},
    {"indented_html_under_a_list", "-\n-  :\n  <!--", "-\n- :\n\n<!--"},
    {"indented_html_first_in_an_item", "-\n\t<i>", "- <i>"},
    // Delimiters next to a hard break or a tilde, which the reader passes over when it
    // decides whether a delimiter opens or closes.
    {"vertical_tab_at_the_edge_of_italic", "_\v|_", "*\v|*"},
    {"strike_moved_onto_the_text_of_italic", "M<s><_t_", "M&lt;*~~t~~*"},
    {"bold_opening_before_a_hard_break", "d<b>+<br>)", "d+\\\n**)**"},
    {"bold_after_strike", "~~é<b>~~?", "~~é~~?"},
    {"backslash_before_punctuation_in_a_fence_info", "```\\\\<", "```\\\\<\n\n```"},
    {"misnested_end_tag_in_kept_html", "<code><u></code>\n\n</u>[", "</u>\\["},
    {"bold_and_underline_over_a_break_before_white_space", "<b><u>*<br>\u00a0",
     "**<u>\\*</u>**\\\n<u>\u00a0</u>"},
    {"underline_over_a_break_before_bold_space", "<u>*<br><b>\u00a0</b>x</u>",
     "<u>\\*\\\n\u00a0x</u>"},
    {"link_and_italic_around_a_trailing_space_before_kept_html", "*[; ](x)*<d>*_*",
     "[*;* ](x)<d>*\\_*"},
    // A delimiter moved over text leaves that text without its mark; the text is written as
    // it will read back, so the next save orders the delimiters no differently.
    {"italic_narrowed_before_bold_strike_and_italic", "***a** b*y)** a<i>*</i>~<s><b>)>*<<>",
     "***a** b*y)\\*\\* a\\~**~~*)&gt;*&lt;&lt;&gt;~~**"},
    {"italic_closed_before_a_break_after_a_link", "*[2](h)\\\n\u00a0**i***",
     "[*2*](h)\\\n\u00a0***i***"},
    {"bold_moved_past_an_escaped_backslash", "<b>\\ `</b>d", "**\\\\** \\`d"},
    {"bold_moved_to_the_start_of_a_line_before_a_plus", "d<b>+<br>+", "d+\\\n**+**"},
    {"bold_moved_to_the_start_of_a_line_before_a_number", "d<b>.<br>1. x", "d.\\\n**1. x**"},
    // Emphasis open inside a text style stays open across kept source with the same marks.
    {"emphasis_in_a_text_style_across_kept_source", "<span style=\"color:\">***#</b> _**-*",
     "<span style=\"color: \">***#</b> \\_**-*</span>"},
    // A mark's reach ends where a text style opens before it.
    {"bold_around_a_link_before_a_text_style", "<b><http:><span style=\"color:\"> [",
     "[**http:**](http:)<span style=\"color: \"> **\\[**</span>"},
    {"code_of_spaces_around_a_tab", "<code><b>[]() \t <b>", "`  \t  `"},
    {"kept_comment_whose_next_line_opens_an_html_block", "d<!--\n\t<div>-->",
     "d<!--\n    <div>-->"},
    {"table_whose_header_continued_an_indented_line", "text\n | b |\n|--- |",
     "text\n\n| b |\n|--- |"},
    // A list first in an item, its numbers growing a digit: right-aligned, the first
    // number's padding moved where the item's content starts, and "10." fell out of it.
    {"numbers_growing_a_digit_in_a_list_first_in_an_item", "1. 8. a\n   9. b\n   10. c",
     "1. 8. a\n   9. b\n   10. c"},
    // A header line that continued a paragraph but would open another block on its own
    // (an ordered list from 2, a bare bullet, a tag alone) is kept a table by a form feed.
    {"table_whose_header_would_open_a_list", "\x06\n2)\n:-", "\x06\n\n\f2)\n:-"},
    {"table_whose_header_would_open_a_bullet", "a\n*\n:-", "a\n\n\f*\n:-"},
    // cmark drops a footnote definition that nothing refers to, and no reference can name
    // a label holding "[": the definition's text was lost on the first save.
    {"footnote_whose_label_no_reference_can_name", "[^a[r]: x", "[^a[r]: x"},
    // A definition on a list item's first line was dropped with its text; one defined on a
    // definition's first line was kept on its own as well, its text written twice.
    {"footnote_defined_on_a_list_items_first_line",
     "- [^a]: x\n- [^b]: y\n\n1. [^c]: z\n\n> * [^d]: w",
     "- [^a]: x\n- [^b]: y\n\n1. [^c]: z\n\n> - [^d]: w"},
    {"footnote_defined_inside_a_definition", "[^e]:[^f]:[^f]", "[^e]:[^f]:[^f]"},
    // The nested definition is the first of its label: a reference to it named the outer
    // one, and a later definition of its label was dropped.
    {"reference_to_a_footnote_defined_inside_a_definition", "[^e]: - [^f]: b\n[^f]: c\n\nx[^e][^f]",
     "[^e]: - [^f]: b\n\n[^f]: c\n\nx[^e][^f]"},
    {"reference_to_a_footnote_inside_a_definition_no_reference_can_name", "[^f]\n[^[]:[^f]:r",
     "[^f]\n\n[^[]:[^f]:r"},
    // A form feed or vertical tab is a character of a label, as it is to cmark.
    // A link whose code holds "]:" would start a link definition at a paragraph's start.
    {"link_of_code_holding_a_label_end_at_a_paragraphs_start", "<a href=t><code>]:",
     "\f[`]:`](t)"},
    // A label holds no bracket of its own: no form feed where no definition can start.
    {"link_of_code_holding_a_bracket_before_a_label_end", "<a href=t><code>[T]:", "[`[T]:`](t)"},
    // Markdown does not nest links: a kept linked image takes no link from HTML around it.
    {"linked_image_inside_an_html_link", "<a href=\"p\">[![]()]()", "[![]()]()"},
    // A list read from HTML that holds an empty paragraph element and headings.
    {"html_list_of_headings", "<ul><li><h6>h</h6><p></p></li><li><h6>i</h6></li></ul>",
     "- ###### h\n- ###### i"},
    {"footnote_inside_a_definition_whose_label_holds_a_form_feed", "[^f]\n[^[\f]:[^f]:\n[^e]:",
     "[^f]\n\n[^[\f]:[^f]:\n\n[^e]:"},
    {"footnote_defined_again_after_one_inside_a_definition", "[^e]:[^f]:\n[^f]: x\n[^f]: y",
     "[^e]:[^f]:\n\n[^f]: x\n\n[^f]: y"},
    // A link definition whose label is "^" and a footnote's would take the footnote's
    // references, and the footnote was dropped with its text; in code it is text.
    {"link_definition_with_a_footnotes_label", "Text[^1]\n\n[^1]: real note\n\n[^1 ]: typo",
     "Text[^1]\n\n[^1]: real note"},
    {"link_definition_with_a_footnotes_label_inside_a_repeated_definition",
     "[^e]:[^f]: a\n\n[^e]:[^f\n]:[", "[^e]:[^f]: a\n\n[^e]:[^f\n]:["},
    {"footnotes_label_in_code", "Text[^1]\n\n[^1]: note\n\n```\n[^1 ]: code\n```",
     "Text[^1]\n\n[^1]: note\n\n```\n[^1 ]: code\n```"},
    {"footnote_whose_label_holds_a_backslash_at_its_end", "p\n\n[^a\\]: x", "p\n\n[^a\\]: x"},
    // A footnote reference whose place cmark's columns miss kept its label only where the
    // definitions could be matched to cmark's numbers (an open fence had taken in the
    // reader's references, and "[^f]" became "[^1]"): on a later line of an indented
    // paragraph the reference is found on its line.
    {"footnote_reference_on_a_later_line_of_an_indented_paragraph", " :\n[^f]\n[^f]:\n~~~",
     ": [^f]\n\n[^f]:\n\n```\n\n```"},
    // A table that takes a paragraph's last line as its header leaves cmark's lines off in
    // the rest: the text found there was another reference, and "[^f]" became "[^b]".
    {"footnote_reference_in_a_paragraph_a_table_ends",
     "[^b]\nx[^f]\no\n-:\n[^f]:", "\\[^b\\] x[^f]\n\no\n-:\n\n[^f]:"},
    // A definition before a fence or raw HTML left open to the note's end stays before it:
    // moved after an open comment, its text went into the comment and out of sight.
    {"footnote_before_an_open_comment", "x[^a]\n\n[^a]: hello\n\n<!--\nc",
     "x[^a]\n\n[^a]: hello\n\n<!--\nc"},
    {"footnote_before_an_open_comment_in_a_note_the_html_parser_reads",
     "x[^a] *<i>x*\n\n[^a]: hello\n\n<!--\nc", "x[^a] *x*\n\n[^a]: hello\n\n<!--\nc"},
    {"footnote_right_before_an_open_comment", "[^a]\n[^a]:\n<!--", "[^a]\n\n[^a]:\n\n<!--"},
    {"footnote_in_a_quote_before_an_open_script", "a[^b]\n> [^b]: q\n<script>",
     "a[^b]\n\n> [^b]: q\n\n<script>"},
    // An empty paragraph between a list and indented HTML writes nothing: the HTML follows
    // the list, and loses its indent as it does there.
    {"indented_html_after_a_list_and_an_empty_paragraph", "-\n\f\n <ol", "-\n\n<ol"},
    // Only the writer's form feed, before a header that would open another block, is
    // dropped: a note's own went one per save.
    {"table_whose_header_starts_with_form_feeds", "\f\fs\n:-", "\f\fs\n:-"},
    {"table_whose_header_is_a_form_feed", "\f\n|-\nn", "\f\n|-\nn"},
    {"table_whose_header_would_open_an_html_block", "a\n<x-y>\n:-", "a\n\n\f<x-y>\n:-"},
    // A linked image after a backslash break keeps its source as the note has it.
    // A later item whose number would take ten digits reads as text of the item before.
    {"list_numbered_up_to_nine_digits", "999999998. a\n9. b\n9. c",
     "999999998. a\n999999999. b\n999999999. c"},
    {"image_text_holding_a_tag_over_two_lines", "![<e\ne>]()", "![&lt;e&#10;e&gt;]()"},
    {"linked_image_after_a_break", "<br>[![]()~]()", "\\\n[![]()~]()"},
    // A soft break in an image after a backslash break puts cmark's line numbers one behind.
    {"linked_image_after_a_linked_image_over_two_lines_after_a_break", "<br>[![\n]()]()[![*]()]()",
     "\\\n[![\n]()]()[![*]()]()"},
    // After the soft break cmark counts columns from where the line's text starts.
    {"linked_image_after_an_indented_line_of_an_image_after_a_break", "<br>[![\n:]()]()[![*]()]()",
     "\\\n[![\n    :]()]()[![*]()]()"},
    // On a lazy line cmark counts the white space the container did not take: the place
    // worked out for the image is wrong there, and its source is written anew.
    {"linked_image_on_a_lazy_line_after_a_break", "-  \\\n  [![]()]()2)", "- \\\n  [![]()]()2)"},
    {"linked_image_on_a_lazy_quote_line_after_a_break", "> a\\\n   [![]()~]()",
     "> a\\\n> [![]()\\~]()"},
    // Written anew by cmark, a link can read back as another: the reference cmark writes for
    // a control character changes how the delimiters beside it read.
    {"linked_image_over_two_lines_with_a_control_character", "[![]()\uFFFD**\x11\n)**]()",
     "[![]()\uFFFD\\*\\*&#17;\n)\\*\\*]()"},
    // An indented footnote definition's later lines keep the four spaces that keep them in it.
    {"footnote_indented_with_a_line_after", " [^b]:\n    [", "[^b]:\n    ["},
    {"footnote_indented_in_a_quote_with_a_line_after", ">  [^b]:\n>     [",
     "> [^b]:\n>     ["},
    // An empty footnote definition leaves its line to no block: it is no link definition
    // for the kept footnote of the same label.
    {"empty_footnote_beside_a_kept_one", " [^b]:\n    [^b]:[", "[^b]:["},
    // A backtick in a linked image's text, kept as written, paired with the first one of a
    // code span after it.
    {"linked_image_with_a_backtick_before_code", "[![]()`]()<code>p", "[![]()\\`]()`p`"},
    {"linked_image_with_a_backtick_in_its_description", "[![a`b](i.png)](u) <code>c</code>",
     "[![a\\`b](i.png)](u) `c`"},
    {"linked_images_after_breaks_in_a_list_item", "- a\\\n  b\\\n  [![]()#]() [![](x)_]()",
     "- a\\\n  b\\\n  [![]()#]() [![](x)_]()"},
    // A text style's "</span>" would close a kept span opened inside it, and the style
    // would reach the block's end, gaining a "</span>" on every save.
    {"kept_span_inside_a_text_style", "<span style=\"color:red\"><span class=a>x",
     "<span style=\"color: red\"><span class=a>x</span></span>"},
    // The same for every element a mark is written with.
    {"kept_strike_inside_a_strike_tag", "o<s><a><s t>", "o<s><a><s t></s></s>"},
    {"kept_underline_inside_an_underline", "x<u>a <u class=k>b", "x<u>a <u class=k>b</u></u>"},
    // "/>" does not close an element that is not void: "<span/>" opens a span.
    {"kept_self_closing_span_inside_a_text_style", "<span style=\"color:\"><span/>",
     "<span style=\"color: \"><span/></span></span>"},
    // Code ends the text style around a kept "<span>", so its "</span>" after the code would
    // close the style's own span: it is written outside the style.
    {"kept_end_tag_that_would_close_a_text_style", "<span style=\"color:red\"><span>`x`</span>",
     "<span style=\"color: red\"><span></span></span>`x`</span>"},
    {"kept_end_tag_in_bold_that_would_close_a_text_style",
     "<span style=\"color:red\"><span>`x`<b></span>",
     "<span style=\"color: red\"><span></span></span>`x`**</span>**"},
    {"span_tag_in_a_kept_comment_inside_a_text_style", "<span style=\"color:\"><!--<span -->",
     "<span style=\"color: \"><!--<span --></span>"},
    {"span_in_an_attribute_of_kept_html_inside_a_text_style",
     "<span style=\"color:red\"><a title=\"<span\">x",
     "<span style=\"color: red\"><a title=\"<span\">x</span>"},
    {"kept_source_over_a_lazy_line_of_a_quote", "><s\n u>", "> <s\n> u>"},
    {"html_block_that_runs_on_before_a_fence_in_an_item", "+ <div\n\n\t```",
     "- <div\n\n  ```\n\n  ```"},
    // A heading holding kept source over two lines is underlined.
    {"heading_holding_a_comment_over_two_lines", "-<!--\r-->\n-", "\\-<!--\n    -->\n---"},
    {"underline_and_bold_ending_in_white_space", "<b><u>?\n</u>\u00a0[]()", "**<u>?</u>** \u00a0"},
    {"tight_list_holding_a_loose_one", "1. ;\n   >- <!-->\n   >   ~",
     "1. ;\n   > - <!-->\n   >\n   >   \\~"},
    // Notes the HTML parser has to read (an italic holding an unclosed one) keep their
    // control characters and noncharacters: a table whose delimiter row ends in a vertical
    // tab stayed a table only while the tab did.
    {"vertical_tab_in_a_table_read_by_the_html_parser", "U\n-\v\n\n*<i>*", "U\n-\v"},
    // A paragraph that starts with kept HTML which would open an HTML block at a line's
    // start keeps the form feed in front of it that made it a paragraph.
    {"paragraph_starting_with_a_block_tag", "\f<li></li>", "\f<li></li>"},
    {"quoted_paragraph_starting_with_a_block_tag", "> \f<div>x", "> \f<div>x"},
    {"paragraph_of_a_tag_alone", "\f<x-y>", "\f<x-y>"},
    {"paragraph_starting_with_a_tag_and_text", "\f<x-y> z", "<x-y> z"},
    {"control_characters_read_by_the_html_parser",
     "a\x01"
     "b\x7f\uFDD0 *<i>*",
     "a\x01"
     "b\x7f\uFDD0"},
    // C1 controls (as in text decoded from windows-1252 as Latin-1) pass the HTML parser as
    // stand-ins, in text and in attributes; a note that holds a stand-in itself does not
    // make them.
    {"c1_controls_read_by_the_html_parser", "it\u0092s [a](b \"\u0085\") *<i>x*",
     "it\u0092s [a](b \"\u0085\") *x*"},
    {"c1_controls_beside_a_referenced_stand_in", "<p>&#xF780;</p>\n\nit\u0092s *<i>x*",
     "\uF780\n\nit\uFFFDs *x*"},
    {"c1_controls_beside_a_stand_in", "\u0092\uF780 *<i>x*", "\uFFFD\uF780 *x*"},
};

INSTANTIATE_TEST_SUITE_P(Faults, FirstSaveOfText, ::testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DocumentCase {
    const char* name;
    Doc document;
    const char* written;
    // What the text reads back as, where the document cannot be written as it is.
    std::optional<Doc> readBack;
};

void PrintTo(const DocumentCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstSaveOfDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(FirstSaveOfDocument, ReadsBackAsWritten) {
    const DocumentCase& c = GetParam();
    const QString written = writeMarkdown(c.document.node);
    EXPECT_EQ(written, QString::fromUtf8(c.written));
    const Node read = readMarkdown(written);
    EXPECT_EQ(read, c.readBack ? c.readBack->node : c.document.node);
    EXPECT_EQ(writeMarkdown(read), written);
}

Built looseUl(std::initializer_list<Built> items) {
    return block(NodeType::BulletList, {{"tight", false}}, items);
}

const DocumentCase documentCases[] = {
    {"underscores", doc(p("__proto__ __init__() a__b x_")),
     "\\_\\_proto\\_\\_ \\_\\_init\\_\\_() a\\_\\_b x\\_", std::nullopt},
    {"image_lifted_out_of_a_tight_item", doc(ul(li(p("a"), img("i.png", "i")), li(p("b")))),
     "- a\n  ![i](i.png)\n- b", std::nullopt},
    {"two_images_in_a_tight_item", doc(ul(li(p("a"), img("i.png"), img("j.png")))),
     "- a\n  ![](i.png)\n  ![](j.png)", doc(ul(li(p("a"), img("i.png", ""), img("j.png", ""))))},
    {"code_fence_after_a_sublist", doc(ul(li(p("a"), ul(li(p("b"))), pre("code")), li(p("c")))),
     "- a\n  - b\n  ```\n  code\n  ```\n- c", std::nullopt},
    {"ordered_sublist_from_three_makes_the_list_loose",
     doc(ul(li(p("Steps"), olFrom(3, li(p("third")))), li(p("next")))),
     "- Steps\n\n  3. third\n\n- next",
     doc(looseUl({li(p("Steps"), olFrom(3, li(p("third")))), li(p("next"))}))},
    {"ordered_sublist_from_one_stays_tight", doc(ul(li(p("Steps"), ol(li(p("first")))))),
     "- Steps\n  1. first", std::nullopt},
    {"paragraph_after_an_image_makes_the_list_loose",
     doc(ul(li(p("a"), img("i.png", "i"), p("b")), li(p("c")))),
     "- a\n\n  ![i](i.png)\n\n  b\n\n- c",
     doc(looseUl({li(p("a"), img("i.png", "i"), p("b")), li(p("c"))}))},
    // A list is read back loose only by paragraph elements directly in its items: a loose
    // one whose items hold only headings, code, quotes and lists is written tight at once.
    {"loose_list_of_headings", doc(looseUl({li(p(), h(6, "h")), li(p(), h(6, "i"))})),
     "- ###### h\n- ###### i", doc(ul(li(p(), h(6, "h")), li(p(), h(6, "i"))))},
    {"loose_list_of_a_heading_over_a_sublist_a_quote_and_code",
     doc(looseUl({li(p(), h(6, "h"), ul(li(p("a"))), blockquote(p("q")), pre("x"))})),
     "- ###### h\n  - a\n  > q\n  ```\n  x\n  ```",
     doc(ul(li(p(), h(6, "h"), ul(li(p("a"))), blockquote(p("q")), pre("x"))))},
    {"loose_list_of_a_heading_over_an_image", doc(looseUl({li(p(), h(6, "h"), img("i.png", "i"))})),
     "- ###### h\n\n  ![i](i.png)", std::nullopt},
    {"strike_over_bold_and_italic", doc(p(strike(strong("Done"), " ", em("today")))),
     "~~**Done** *today*~~", std::nullopt},
    {"italic_star_after_a_letter", doc(p("a", em("*"))), "a\\*", doc(p("a*"))},
    // Three bullets of one kind on a line are a rule: the innermost list takes the other
    // marker, and a list after it alternates from that one.
    {"empty_lists_nested_three_deep", doc(ul(li(p(), ul(li(p(), ul(li(p()))))))), "- - *",
     std::nullopt},
    {"list_after_a_list_that_took_the_other_marker",
     doc(ul(li(p(), ul(li(p(), ul(li(p("a"))), ul(li(p("b")))))))), "- - * a\n\n\n    - b",
     std::nullopt},
    {"link_address_with_a_line_feed", doc(p(a("https://a.b/x\ny", "x"))), "[x](https://a.b/x%0Ay)",
     doc(p(a("https://a.b/x%0Ay", "x")))},
    {"white_space_after_a_break", doc(p("A", br(), " B")), "A\\\nB", doc(p("A", br(), "B"))},
    // References are decoded in titles and addresses before backslash escapes.
    {"character_references_in_title_and_address",
     doc(p(
         marked(Mark::create(MarkType::Link, {{"href", "a&amp;b"}, {"title", "x&#42;"}}), {"x"}))),
     "[x](a&amp;amp;b \"x&amp;#42;\")", std::nullopt},
    {"language_with_a_backtick", doc(preLang("a`b", "x")), "~~~a`b\nx\n~~~", std::nullopt},
    // A backslash before the closing quote would join the title to the next link's.
    {"titles_ending_with_a_backslash",
     doc(p(marked(Mark::create(MarkType::Link, {{"href", "u"}, {"title", "b\\"}}), {"x"}), " ",
           marked(Mark::create(MarkType::Link, {{"href", "u"}, {"title", "b\\"}}), {"y"}))),
     "[x](u \"b&#92;\") [y](u \"b&#92;\")", std::nullopt},
    // A line feed in a title starts a line of the paragraph: one that would open a list
    // (or a heading, an underline, a blank line) is a reference.
    {"titles_holding_line_feeds",
     doc(p(marked(Mark::create(MarkType::Link, {{"href", "u"}, {"title", "a\n1. b\nc\n\n"}}),
                  {"x"}))),
     "[x](u \"a&#10;1. b\nc&#10;&#10;\")", std::nullopt},
    {"escaped_backslash_before_a_link", doc(p("\\!", a("#x", "."))), "\\\\\\![.](#x)",
     std::nullopt},
    {"paragraph_of_a_non_breaking_space", doc(p("a"), p("\u00a0")), "a\n\n\u00a0", std::nullopt},
    // Where bold, italic or strike cannot be written with delimiters that read back, they are
    // written as HTML; bold and italic that open together inside words stay delimiters.
    {"italic_opening_where_bold_closes", doc(p(em(";"), strong(em("("), "#"))),
     "*;**(***<strong>#</strong>", std::nullopt},
    {"footnote_reference_opening_a_line",
     doc(p(inlineSource("[^n]"), ": a", br(), inlineSource("[^n]"), ":"),
         source("footnote", "[^n]: d")),
     "[^n]\\: a\\\n[^n]\\:\n\n[^n]: d", std::nullopt},
    {"footnote_reference_before_parentheses",
     doc(p(inlineSource("[^n]"), "()", inlineSource("[^n]"), "[x]"), source("footnote", "[^n]: d")),
     "[^n]\\()[^n]\\[x\\]\n\n[^n]: d", std::nullopt},
    {"bold_and_italic_inside_a_word", doc(p("a", strong(em("b")), "c")), "a***b***c", std::nullopt},
    // Markdown reads item numbers of up to nine digits: a pasted list starting further on
    // starts at the largest such number.
    {"list_starting_past_nine_digits", doc(olFrom(1534222753, li(p("}")))), "999999999. }",
     doc(olFrom(999999999, li(p("}"))))},
    // Written as they are, line endings in an image's text read back as a space, and two end
    // the paragraph the image is in. A carriage return reads as a line feed.
    {"image_text_over_lines", doc(img("x", "a\nb\r\n\nc")), "![a&#10;b&#10;&#10;c](x)",
     doc(img("x", "a\nb\n\nc"))},
};

INSTANTIATE_TEST_SUITE_P(Faults, FirstSaveOfDocument, ::testing::ValuesIn(documentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// cmark reads a NUL as U+FFFD, three bytes: the source of what follows on the line is
// sliced from the note where cmark's columns say, not two bytes early.
TEST(FirstSaveOfText, KeepsTheSourceAfterANul) {
    const QString note = QString::fromUtf8(QByteArray("a\0 [![]()~]()", 13));
    EXPECT_EQ(save(note), QStringLiteral("a\uFFFD [![]()~]()"));
}

// cmark reads no run of more than 80 backticks as a code span's delimiter: code holding such
// a run takes a shorter delimiter that it does not hold, or, holding runs of every length a
// delimiter may have, is written as an HTML element.
TEST(FirstSaveOfCode, HoldingLongRunsOfBackticksReadsBackAsCode) {
    const QString eighty(80, u'`');
    QStringList everyRun;
    for (int length = 1; length <= 80; ++length)
        everyRun << QString(length, u'`');
    const QString withEveryRun = everyRun.join(u' ') + QStringLiteral(" *&\\");
    const struct {
        QString code;
        QString written;
    } cases[] = {
        {eighty, "x ` " + eighty + " `"},
        {"`a" + eighty, "x `` `a" + eighty + " ``"},
        {withEveryRun, "x <code>" +
                           QString(withEveryRun)
                               .replace(u'`', QStringLiteral("&#96;"))
                               .replace(QStringLiteral("*&\\"), QStringLiteral("&#42;&#38;&#92;")) +
                           "</code>"},
    };
    for (const auto& c : cases) {
        const Node document = doc(p("x ", code(c.code))).node;
        const QString written = writeMarkdown(document);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(readMarkdown(written), document) << written.toStdString();
    }
}

} // namespace
} // namespace zorel::editor::format
