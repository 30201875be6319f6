// Inputs built to be costly: each reads and writes in bounded time (the suite has a CTest
// TIMEOUT) and its first save is final.
#include "editor/format/detail/costly_tables.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

QByteArray repeated(const char* unit, int times) {
    return QByteArray(unit).repeated(times);
}

QByteArray wideTable(int columns, int rows) {
    return "|" + repeated("a|", columns) + "\n|" + repeated("-|", columns) + "\n" +
           repeated("b\n", rows);
}

TEST(CostlyTables, SpoilsOnlyTheDelimiterRowOfATableOfMostlyEmptyCells) {
    const QByteArray wide = wideTable(2000, 800);
    const QByteArray guarded = withoutCostlyTables(wide);
    EXPECT_EQ(guarded.size(), wide.size() + 1);
    EXPECT_TRUE(guarded.contains("\n|\\-|-|")) << guarded.left(80).toStdString();

    const QByteArray kept[] = {
        "| a | b |\n|---|:-:|\n" + repeated("| x | y |\n", 5000),
        // Few columns over many short rows are cheap enough.
        "| a | b | c |\n|---|---|---|\n" + repeated("x\n", 3000),
        // Text in a code block is never touched.
        "```\n|" + repeated("a|", 2000) + "\n|" + repeated("-|", 2000) + "\n" +
            repeated("b\n", 800) + "```",
    };
    for (const QByteArray& text : kept)
        EXPECT_EQ(withoutCostlyTables(text), text) << text.left(60).toStdString();
}

TEST(PathologicalInput, ReadsAndWritesOnceForGood) {
    const QByteArray inputs[] = {
        wideTable(2000, 800),
        "> - " + wideTable(3000, 2000),
        repeated("<code>x\n\n", 3000),
        repeated("<span style=\"color: red\">a *b* [c](d)\n\n", 2000),
        repeated("[", 20000) + repeated("*_", 20000),
        repeated("> ", 5000) + "deep",
        repeated("- ", 5000) + "deep",
        repeated("<u>", 20000) + "x",
        repeated("\\_\\_", 20000),
        repeated("a<br> ", 20000),
    };
    for (const QByteArray& input : inputs) {
        const QString first = writeMarkdown(readMarkdown(QString::fromUtf8(input)));
        EXPECT_EQ(writeMarkdown(readMarkdown(first)), first) << input.left(60).toStdString();
    }
}

} // namespace
} // namespace zorel::editor::format
