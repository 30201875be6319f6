// The note reader: markdown into documents.
#include "editor/format/detail/parsed_note.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include "editor/model/builder.h"
#include "editor/model/large_pages.h"

#include <gtest/gtest.h>

#include <optional>

namespace zorel::editor::format {
namespace {

using namespace test;

// A parameterised case: the name is used for printing and as the test name, the markdown is UTF-8,
// and expected is built with the test builders.
struct ReaderCase {
    const char* name;
    const char* markdown;
    Doc expected;
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

class MarkdownReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// The whole document tree is compared, so extra or missing empty nodes fail the check too.
TEST_P(MarkdownReaderTest, ReadsTheDocument) {
    EXPECT_EQ(readMarkdown(QString::fromUtf8(GetParam().markdown)), GetParam().expected.node);
}

// Gives a bullet list whose tight attribute is false, for cases where blank lines separate the
// items.
Built looseUl(std::initializer_list<Built> items) {
    return block(NodeType::BulletList, {{"tight", false}}, items);
}
// The address is converted from UTF-8 so cases with non-ASCII addresses keep their characters.
Built link(const char* href, const char* text) {
    return a(QString::fromUtf8(href), text);
}
// A link mark that carries a title as well as an href, over a single text.
Built titledLink(const char* href, const char* title, const char* text) {
    return marked(Mark::create(MarkType::Link, {{"href", href}, {"title", title}}), {text});
}

// Empty input reads as one empty paragraph. Soft breaks and carriage returns become spaces, and an
// image splits its paragraph into a paragraph, an image block and a paragraph. Different bullet
// markers make separate lists, while blank lines alone join them. Refused schemes and non-image
// data addresses stay as literal text, addresses are percent-encoded, hosts are converted to
// ASCII, and no typographic replacement is made.
const ReaderCase readerCases[] = {
    {"empty", "", doc(p())},
    {"trailing_line_feed", "Hello\n", doc(p("Hello"))},
    {"soft_break_is_a_space", "line one\nline two", doc(p("line one line two"))},
    {"carriage_returns", "a\r\nb\rc", doc(p("a b c"))},
    {"hard_break", "a\\\nb  \nc", doc(p("a", br(), "b", br(), "c"))},
    {"image_inside_text", "text ![](a.png) more", doc(p("text"), img("a.png", ""), p("more"))},
    {"other_markers", "* a\n+ b", doc(ul(li(p("a"))), ul(li(p("b"))))},
    {"setext_and_rules", "T\n=\n\n***", doc(h1("T"), hr())},
    {"indented_code_and_tildes", "    x\n\n~~~py\ny\n~~~", doc(pre("x"), preLang("py", "y"))},
    {"strike_needs_two_tildes", "~~a~~ ~b~", doc(p(strike("a"), " ~b~"))},
    {"two_lists_in_a_row_join", "- a\n\n\n- b", doc(looseUl({li(p("a")), li(p("b"))}))},
    {"reference_links", "[x][r]\n\n[r]: https://a.b", doc(p(link("https://a.b", "x")))},
    {"task_list_is_text", "- [ ] item", doc(ul(li(p("[ ] item"))))},
    {"refused_destination_is_text", "[x](file:///etc/passwd)", doc(p("[x](file:///etc/passwd)"))},
    {"javascript_image_is_text", "![a](javascript:alert(1))", doc(p("![a](javascript:alert(1))"))},
    {"raster_and_svg_data_images",
     "![](data:image/png;base64,AA)\n\n![](data:image/svg+xml;base64,AA)",
     doc(img("data:image/png;base64,AA", ""), img("data:image/svg+xml;base64,AA", ""))},
    {"other_data_refused", "[x](data:text/html,hi)", doc(p("[x](data:text/html,hi)"))},
    {"destination_encoded", "[x](<a b/ü>)", doc(p(link("a%20b/%C3%BC", "x")))},
    {"host_to_ascii", "[x](https://bücher.de/ä)",
     doc(p(link("https://xn--bcher-kva.de/%C3%A4", "x")))},
    {"relative_link_kept", "[n](sub/note.md)", doc(p(link("sub/note.md", "n")))},
    {"same_address_with_and_without_title", "[a](u \"t\") [b](u) [c](u \"t\") [d](u)",
     doc(p(titledLink("u", "t", "a"), " ", link("u", "b"), " ", titledLink("u", "t", "c"), " ",
           link("u", "d")))},
    {"same_unreadable_html_address_twice",
     "<a href=\"javascript:x\">a</a> <a href=\"javascript:x\">b</a>", doc(p("a b"))},
    {"no_bare_autolinks", "see https://a.b", doc(p("see https://a.b"))},
    {"autolink", "<https://a.b>", doc(p(link("https://a.b", "https://a.b")))},
    {"no_typography", "\"a\" -- b...", doc(p("\"a\" -- b..."))},
    {"front_matter", "---\nkey: v\nother: w\n---",
     doc(source("frontMatter", "---\nkey: v\nother: w\n---"))},
    {"raw_html_marks", "<b>x</b> <u>y</u> <!-- c -->z<br>w",
     doc(p(strong("x"), " ", u("y"), " ", inlineSource("<!-- c -->"), "z", br(), "w"))},
    {"entities", "&amp; &lt; &copy;", doc(p("& < ©"))},
    {"table_is_kept", "| a | b |\n|---|---|\n| c | d |",
     doc(source("table", "| a | b |\n|---|---|\n| c | d |"))},
    {"emphasis_across_soft_break", "*a*\nb", doc(p(em("a"), " b"))},
    {"code_block_keeps_inner_line_feeds", "```\na\n\n```", doc(pre("a\n"))},
};

// The generated test name is the case name, so each name must be unique and valid for gtest.
INSTANTIATE_TEST_SUITE_P(Cases, MarkdownReaderTest, ::testing::ValuesIn(readerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// When the text is one paragraph, the slice is open by one at both ends, so its content can merge
// into the paragraph where it is inserted. The leading and trailing spaces stay in the text.
TEST(MarkdownReader, InlineModeOpensTheFirstParagraph) {
    const Slice slice = readMarkdownInline(QStringLiteral(" **a** b "));
    EXPECT_EQ(slice.openStart(), 1);
    EXPECT_EQ(slice.openEnd(), 1);
    EXPECT_EQ(slice.content(), doc(p(" ", strong("a"), " b ")).node.content());

    // With blank lines before the text, the slice is closed at the start. Its end is not checked
    // here.
    const Slice kept = readMarkdownInline(QStringLiteral("\n\nx"));
    EXPECT_EQ(kept.openStart(), 0);
    EXPECT_EQ(kept.content(), doc(p("x")).node.content());
}

// Reading what the writer wrote must give back the same document, including the underline and the
// colored span written as HTML.
TEST(MarkdownReader, ReadsWrittenNoteBack) {
    const Doc d = doc(h2("Project"), p("Some ", strong("bold"), " text"),
                      ul(li(p("a")), li(p("b"), ul(li(p("c"))))), ol(li(p("x")), li(p("y"))),
                      preLang("text", "two  spaces stay"), hr(),
                      p("Text with ", u("under"), " and ", span({{"color", "#a78bfa"}}, "purple")));
    EXPECT_EQ(readMarkdown(writeMarkdown(d.node)), d.node);
}

TEST(MarkdownReader, ReadsBytesAsTheirUtf16Conversion) {
    // Invalid sequences, a byte order mark, front matter, line ends and NULs: the bytes read
    // as the text QString::fromUtf8 makes of them.
    const QByteArray notes[] = {
        "# a \xC3\xA9 \xF0\x9F\x98\x80\n\npara *b*",
        "bad \xFF\xC3 bytes\n\n\xED\xA0\x80 surrogate",
        "\xEF\xBB\xBF# after a byte order mark",
        "---\ntitle: x\n---\nbody",
        "a\rb\r\n\r\nc",
        QByteArray("nul \0 inside", 12),
        "",
    };
    // The NUL entry is built with an explicit length of 12 so the bytes after the NUL stay in the
    // note; a plain literal would end at it.
    for (const QByteArray& note : notes)
        EXPECT_EQ(readMarkdownUtf8(note), readMarkdown(QString::fromUtf8(note)))
            << note.toStdString();
}

TEST(MarkdownReader, ConvertsALongNoteToUtf8AsAShortOne) {
    // A long note is converted a part at a time: surrogate pairs at every offset against the
    // parts (the pattern's length is odd), a lone high surrogate before a pair and a lone low
    // one, all as QString::toUtf8 writes them.
    const QString pattern = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("\U0001F600b") +
                            QChar(0xDC00) + QStringLiteral("\n");
    // 7 units per pattern, so 3'000'000 / 7 gives 428571 repeats, or 2999997 UTF-16 units.
    ASSERT_EQ(pattern.size(), 7);
    const QString note = pattern.repeated(3'000'000 / pattern.size());
    // The source prepared from the QString and the source prepared from its UTF-8 bytes must be
    // equal.
    EXPECT_TRUE(preparedSource(note) == preparedSourceFromUtf8(note.toUtf8()));
}

TEST(MarkdownReader, TextOfADocumentStaysItsOwn) {
    // The texts of a paragraph share memory: changing one, or the document going, leaves
    // the others as they were.
    std::optional<Node> read = readMarkdown(QStringLiteral("a **b** c *d* e"));
    const Node paragraph = read->firstChild();
    // Resetting the optional destroys the document first, so the paragraph alone has to keep its
    // texts alive.
    read.reset();
    // The copied text is changed by appending and prepending. The check at 556 then shows that the
    // paragraph still holds "a " unchanged.
    QString first = paragraph.child(0).textValue();
    first += QStringLiteral("changed");
    first.prepend(u'x');
    EXPECT_EQ(first, QStringLiteral("xa changed"));
    EXPECT_EQ(paragraph, doc(p("a ", strong("b"), " c ", em("d"), " e")).node.firstChild());
    for (const Node& text : paragraph.content()) {
        const QString& value = text.textValue();
        // Reading the unit at index size() is valid only because each text is expected to end with
        // a null character, which is exactly what this checks.
        EXPECT_EQ(value.utf16()[value.size()], 0) << "each text ends with a null character";
    }
}

TEST(MarkdownReader, ReadsTheSameWhereALongNoteTakesLargePages) {
    // While a long note is read, its nodes and texts come from large pages from the start: a
    // note read so gives the same document, whose texts outlive it and stay their own.
    const QString note = QStringLiteral("# a\n\nb **c** d\n\n- e\n- f\n\n```\ng\n```\n");
    const Node expected = readMarkdown(note);
    std::optional<Node> read;
    {
        // Inside this block, active() reports the long-note state as true. The check after the
        // block shows that it is false once the scope is destroyed.
        const editor::detail::LongNoteScope longNote(true);
        read = readMarkdown(note);
        EXPECT_TRUE(editor::detail::LongNoteScope::active());
    }
    EXPECT_FALSE(editor::detail::LongNoteScope::active());
    EXPECT_EQ(*read, expected);
    // child(1) is the "b **c** d" paragraph. Its first text must outlive both the scope and the
    // document, and stay unchanged when its copy is changed.
    const Node paragraph = read->child(1);
    read.reset();
    QString first = paragraph.child(0).textValue();
    first += QStringLiteral("changed");
    EXPECT_EQ(first, QStringLiteral("b changed"));
    EXPECT_EQ(paragraph, expected.child(1));
}

} // namespace
} // namespace zorel::editor::format
