// A long note is read a run of whole blocks at a time; the document must be the one the
// whole note reads as, wherever the runs are cut.
#include "commonmark_examples.h"
#include "editor/format/detail/html_tree_reader.h"
#include "editor/format/detail/note_pieces.h"
#include "editor/format/detail/parsed_note.h"
#include "editor/format/html_reader.h"
#include "editor/format/markdown_reader.h"
#include "fuzz_inputs.h"
#include "generators/generated_note.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

// The note read at once, by the element tree built from cmark's or by the general parser.
Node readWhole(const QByteArray& utf8) {
    const std::unique_ptr<ParsedNote> note = parsePreparedSource(utf8);
    if (const std::optional<HtmlTree> tree = note->htmlTree())
        return documentFromHtmlTree(*tree, CodeSpaces::Kept);
    return documentFromHtmlText(note->html(), CodeSpaces::Kept);
}

// Cuts the note before every block it may be cut at; true when it was read in pieces.
bool expectSameAsWhole(const QString& markdown, const std::string& label) {
    const QByteArray utf8 = preparedSource(markdown);
    const std::optional<Node> pieces = readInPieces(utf8, 1);
    if (!pieces)
        return false;
    EXPECT_EQ(*pieces, readWhole(utf8)) << label << "\n--- markdown:\n" << markdown.toStdString();
    return true;
}

TEST(NotePieces, CutsOnlyBeforeABlockAfterABlankLine) {
    const QByteArray note = "# a\n\npara\ngraph\n- item\n\n  more\n\n```\n\n```\n\nend";
    // Not inside the list item or the code block, and not where no blank line comes before.
    const std::vector<qsizetype> expected{note.indexOf("para"), note.indexOf("```"),
                                          note.indexOf("end")};
    EXPECT_EQ(pieceStarts(note, 1), expected);
    EXPECT_EQ(pieceStarts(note, note.indexOf("```") + 1),
              std::vector<qsizetype>{note.indexOf("end")});

    // Raw HTML that goes on over blank lines, and a fence closed only by a longer one.
    const QByteArray open = "<script>\n\na\n\n</script>\n\nb\n\n````\n```\n\nc\n````\n\nd";
    EXPECT_EQ(pieceStarts(open, 1),
              (std::vector<qsizetype>{open.indexOf("b"), open.indexOf("````"), open.indexOf("d")}));
    // A comment closed lines later, and one never closed: the rest of the note is one run.
    const QByteArray comments = "<!--\n\na\n\n-->\n\nb\n\n<!--\n\nc\n\nd";
    EXPECT_EQ(pieceStarts(comments, 1),
              (std::vector<qsizetype>{comments.indexOf("b"), comments.lastIndexOf("<!--")}));
}

TEST(NotePieces, ReadsNotesWhereBlocksMeetAsTheWholeNote) {
    const std::vector<QString> cases{
        "- a\n\n- b\n\nc\n\n1. d\n\n   e\n\n2) f",
        "> a\n\n> b\n\nc\n> d",
        "```\na\n\n\nb\n```\n\nc\n\n~~~\nunclosed\n\nd",
        "    code\n\n    more\n\ntext\n\n    code",
        "<u>\na\n</u>\n\n<u>\nb\n</u>\n\nc",
        "<u>\n\nb\n\n</u>\n\nc",
        "<!--\n\nx\n\n-->\n\ny\n\n<div>\n\n*z*\n\n</div>",
        "<textarea>\n\n*a*\n\n</textarea>\n\nb",
        "a\n===\n\nb\n---\n\n---\n\nc",
        "| a | b |\n| - | - |\n| c | d |\n\ne\n\n| f |\n| - |",
        // A table under lines of a paragraph splits it in two.
        "a\nb\n| c | d |\n| - | - |\n| e | f |\n\ng\n\nh\n| i |\n| - |\n\n- j\nk\n| l |\n| - |",
        "a\r\n\r\nb\r\n\r\nc\r\n\r\n- d\r\n\r\n- e\r\n\r\n| f |\r\n| - |\r\n\r\n<!--\r\n\r\n-->",
        "a\n\n\xEF\xBB\xBF"
        "b\n\nc",
        "a  \n\nb\\\n\n<br>\n\nc",
        QString(120, u'>') + " deep\n\n" + QString("- ").repeated(110) + "deep\n\nx",
        "\n\n\n  \n\t\na\n\n\n",
        "---\ntitle: x\n---\n\na\n\n---\ntitle: y\n---\n\n+++\nz = 1\n+++",
        "a <span>b\n\n</span> c <!-- d\n\ne --> f",
        "[a]\n\n[a]: /url\n\nb",
        "[^a]\n\nb\n\n[^a]: note",
        "a [^b] c\n\nd",
        "a\r\rb\r\r| c |\r| - |\r\rd <kbd>e</kbd>\r\rf",
        "<script>\n\na\n\n</script>\n\nb\n\n<!-- c -->\n\nd\n\n<?e\n\nf\n\n?>\n\ng",
        "<![CDATA[\n\na\n\n]]>\n\nb\n\n<!DOCTYPE\n\nc>\n\nd\n\n<div>\n\ne",
        "<![cdata[\n\na\n\n]]>\n\nb\n\n<![CDaTA[\n\nc",
        "````\n```\n\na\n````\n\nb\n\n~~~\n\n~~~ c\n\nd\n\n~~~~\n\ne",
        "- a\n\n  b\n\n* c\n\nd\n\n10. e\n\nf\n\n    g\n\nh\n\n> i\n\n> j",
    };
    int taken = 0;
    for (size_t i = 0; i < cases.size(); ++i)
        taken += expectSameAsWhole(cases[i], "case " + std::to_string(i));
    // A reference definition may be used anywhere, and footnotes are read with all their
    // definitions in view: those notes are read whole.
    EXPECT_EQ(taken, int(cases.size()) - 3);
}

// Runs of consecutive examples, each example a block or several: every kind of block meets
// every other at a cut.
TEST(NotePieces, ReadsRunsOfCommonMarkExamplesAsTheWholeNote) {
    const std::vector<Example> examples =
        loadCommonMarkExamples(QStringLiteral(ZOREL_COMMONMARK_SPEC));
    ASSERT_GT(examples.size(), 600u) << "run `npm ci` in tests/";
    int taken = 0;
    for (size_t first = 0; first < examples.size(); first += 3) {
        QString note;
        for (size_t i = first; i < std::min(examples.size(), first + 6); ++i)
            note += examples[i].markdown + QStringLiteral("\n\n");
        taken += expectSameAsWhole(note, "examples from " + std::to_string(examples[first].number));
    }
    // Link reference definitions keep a note whole; the rest are cut.
    EXPECT_GT(taken, 100);
}

// What the fuzzers ever failed on, and their seeds: each input cut before every block it may
// be cut at.
TEST(NotePieces, ReadsFuzzInputsAsTheWholeNote) {
    int taken = 0;
    for (const FuzzInput& input : fuzzInputs())
        taken += expectSameAsWhole(input.text, input.name);
    EXPECT_GT(taken, 10);
}

TEST(NotePieces, ReadsLongGeneratedNotesInPiecesAsTheWholeNote) {
    std::mt19937 random(17);
    for (int i = 0; i < 3; ++i) {
        const QString note = generators::generatedNote(random, 300 * 1024);
        const QByteArray utf8 = preparedSource(note);
        EXPECT_GT(pieceStarts(utf8, 64 * 1024).size(), 2u);
        EXPECT_TRUE(expectSameAsWhole(note, "generated note " + std::to_string(i)));
        EXPECT_EQ(readMarkdown(note), readWhole(utf8));
    }
}

// Blocks kept as source, placed so that runs of any size begin and end around them: a
// table, inline and block HTML, a comment spanning blank lines, fence info, something that
// looks like front matter but is not at the note's start; then a comment and a fence that
// stay open to the end of the note, so no run may begin after them.
QString noteWithKeptSource(std::mt19937& random, int targetBytes) {
    static const QStringList kept{
        "| a | b |\n| - | :-: |\n| `c` | <u>d</u> |",
        "<details>\n<summary>s</summary>\n\n*inside*\n\n</details>",
        "<!--\ncomment\n\nwith blank lines\n\n-->",
        "text with <kbd>inline</kbd> <span style=\"border:1px\">html</span>",
        "```js title=\"a.js\"\nlet a;\n\n\nlet b;\n```",
        "---\ntitle: not at the start\n---",
        "<div align=\"center\">\n<img src=\"a.png\">\n</div>",
    };
    QString note;
    while (note.size() < targetBytes) {
        note += generators::generatedNote(random, 2000);
        note += kept[int(random() % kept.size())] + QStringLiteral("\n\n");
    }
    return note + QStringLiteral("<!-- never closed\n\nlater *text*\n\n```\n\nmore\n\n");
}

TEST(NotePieces, ReadsKeptSourceAcrossRunsAsTheWholeNote) {
    std::mt19937 random(23);
    const QString note = noteWithKeptSource(random, 200 * 1024);
    const QByteArray utf8 = preparedSource(note);
    const std::vector<qsizetype> cuts = pieceStarts(utf8, 1);
    ASSERT_GT(cuts.size(), 500u);
    EXPECT_LE(cuts.back(), utf8.lastIndexOf("<!-- never closed"));
    EXPECT_TRUE(expectSameAsWhole(note, "cut before every block"));
    EXPECT_EQ(readMarkdown(note), readWhole(utf8));
}

// Footnotes and reference definitions far from what refers to them keep a long note whole;
// front matter is taken from its start and the rest read in runs.
TEST(NotePieces, ReadsLongNotesWithFootnotesReferencesAndFrontMatterAsTheWholeNote) {
    std::mt19937 random(29);
    const QString body = generators::generatedNote(random, 300 * 1024);
    const std::vector<QString> wholeNotes{
        "See [^far].\n\n" + body + "[^far]: Defined at the end.\n",
        "[^far]: Defined at the start.\n\n" + body + "Then [^far].\n",
        "A [link][far].\n\n" + body + "[far]: https://example.org/far\n",
    };
    for (const QString& note : wholeNotes) {
        const QByteArray utf8 = preparedSource(note);
        EXPECT_TRUE(pieceStarts(utf8, 64 * 1024).empty());
        EXPECT_EQ(readMarkdown(note), readWhole(utf8));
    }

    const QString frontMatter = QStringLiteral("---\ntitle: Long\ntags: [a, b]\n---");
    const Node doc = readMarkdown(frontMatter + u'\n' + body);
    ASSERT_GT(pieceStarts(preparedSource(body), 64 * 1024).size(), 2u);
    ASSERT_GT(doc.childCount(), 1);
    EXPECT_EQ(doc.firstChild(), Node::create(NodeType::SourceBlock, {{"kind", "frontMatter"}},
                                             Fragment::from(Node::text(frontMatter))));
    const Node rest = readWhole(preparedSource(body));
    ASSERT_EQ(doc.childCount(), rest.childCount() + 1);
    for (int i = 0; i < rest.childCount(); ++i)
        EXPECT_EQ(doc.child(i + 1), rest.child(i)) << "block " << i;
}

} // namespace
} // namespace zorel::editor::format
