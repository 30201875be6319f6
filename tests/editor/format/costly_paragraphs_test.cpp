// Paragraphs that would take cmark quadratic time are cut; every other text is untouched.
#include "editor/format/detail/costly_paragraphs.h"
#include "editor/format/markdown_reader.h"

#include "generators/generated_note.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

QByteArray repeated(const char* unit, int times) {
    return QByteArray(unit).repeated(times);
}

TEST(CostlyParagraphs, LeavesCheapTextAsItIs) {
    std::mt19937 random(9);
    const QByteArray cheap[] = {
        generators::generatedNote(random, 300 * 1024).toUtf8(),
        // A long table and a long list are many small inline texts, not one paragraph.
        "| a | b |\n|---|---|\n" + repeated("| **x** [l](u) _y_ | [m](v) |\n", 3000),
        // Costly as one stretch of lines, cheap once parsed: only the parse tells.
        "| a | b |\n|---|---|\n" + repeated("| **x** [l](u) _y_ | [m](v) |\n", 12000),
        repeated("- **a** [b](c) *d* [e](f)\n", 5000),
        repeated("*[a](b)* ", 200),
        repeated("*[a](b)* \n\n", 20000),
    };
    for (const QByteArray& text : cheap)
        EXPECT_EQ(splitCostlyParagraphs(text), text) << text.left(60).toStdString();
}

TEST(CostlyParagraphs, CutsOnlyTheCostlyParagraphIntoParagraphs) {
    // One paragraph of many lines, which takes a parse to find.
    const QByteArray costly = repeated(repeated("*[y](https://e.org/z)* ", 10) + "\n", 3000);
    const QByteArray cheap = "# Title\n\nSome *text* with [a link](x).\n\n";
    const QByteArray text = cheap + costly + "\n\n" + cheap;
    const QByteArray result = splitCostlyParagraphs(text);
    EXPECT_TRUE(result.startsWith(cheap));
    EXPECT_TRUE(result.endsWith("\n\n" + cheap));
    // Only line feeds are added, in place of spaces or before punctuation.
    QByteArray words = result;
    words.replace('\n', ' ');
    EXPECT_EQ(words.simplified(), QByteArray(text).replace('\n', ' ').simplified());
    EXPECT_GT(result.count("\n\n"), 100);

    const Node doc = readMarkdown(QString::fromUtf8(text));
    EXPECT_GT(doc.childCount(), 100);
    EXPECT_EQ(doc.child(2).firstChild().marks().size(), 2) << "a link in emphasis";
}

TEST(CostlyParagraphs, CutsRunsOfEmphasisMarkersAlone) {
    // No links at all: unmatched markers among strikethrough pairs make cmark search back
    // over every marker, on one long line and over many lines alike.
    const QByteArray unit = "**a*b~~e~~ ";
    for (const QByteArray& text :
         {repeated(unit, 40000), repeated(unit.repeated(10) + "\n", 4000)}) {
        const QByteArray result = splitCostlyParagraphs(text);
        EXPECT_GT(result.count("\n\n"), 100);
        QByteArray words = result;
        words.replace('\n', ' ');
        EXPECT_EQ(words.simplified(), QByteArray(text).replace('\n', ' ').simplified());
    }
    EXPECT_GT(readMarkdown(QString::fromUtf8(repeated(unit, 40000))).childCount(), 100);
}

TEST(CostlyParagraphs, CutsALongLineWithoutSpaces) {
    const QByteArray text = repeated("*[y](z)*", 30000);
    const QByteArray result = splitCostlyParagraphs(text);
    EXPECT_GT(result.count("\n\n"), 100);
    EXPECT_EQ(QByteArray(result).replace("\n", ""), text);
}

} // namespace
} // namespace zorel::editor::format
