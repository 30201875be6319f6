// Hostile notes and HTML.
#include "editor/format/html_reader.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

// Hostile input must read as some document, quickly and without exhausting the stack.
TEST(MarkdownReader, SurvivesHostileInput) {
    // Ten thousand '>' markers ask for a blockquote that many levels deep; the test asks only that
    // the text survives somewhere in the result and that writing it back gives something.
    const QString deepQuotes = QString(10000, u'>') + QStringLiteral(" deep");
    const Node quotes = readMarkdown(deepQuotes);
    EXPECT_TRUE(quotes.textContent().contains(QStringLiteral("deep")));
    EXPECT_FALSE(writeMarkdown(quotes).isEmpty());

    QString nestedLists;
    // Line i is indented 2*i spaces, so each item sits two columns deeper than the one before:
    // 3000 levels, the last line indented 5998 spaces.
    for (int i = 0; i < 3000; ++i)
        nestedLists += QString(i * 2, u' ') + QStringLiteral("- x\n");
    EXPECT_GT(readMarkdown(nestedLists).content().size(), 0);

    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // The NUL between a and b must come out as U+FFFD, not be dropped or end the text.
    EXPECT_EQ(readMarkdown(withNul).textContent(), QStringLiteral("a\uFFFDb"));

    // Five thousand unclosed brackets and then five thousand asterisks: openers with no closers
    // that must still read as some content.
    EXPECT_GT(readMarkdown(QString(5000, u'[') + QString(5000, u'*')).content().size(), 0);
}

TEST(HtmlReader, DeepNestingDoesNotExhaustTheStack) {
    QString html;
    for (int i = 0; i < 5000; ++i)
        html += QStringLiteral("<blockquote><em>");
    html += QStringLiteral("deep");
    const Node result = documentFromHtml(html);
    EXPECT_TRUE(result.textContent().contains(QStringLiteral("deep")));
}

// Many footnotes, a long HTML block and a line of tags read in linear time and write back.
TEST(KeepsSource, ManyConstructsReadQuicklyAndWriteBack) {
    QString footnotes;
    for (int i = 0; i < 3000; ++i)
        footnotes += QStringLiteral("x[^%1]\n\n[^%1]: d\n\n").arg(i);
    // Drops the blank line after the last definition so the source ends on its final "d" and the
    // exact round trip can be compared.
    footnotes.chop(2);
    EXPECT_EQ(writeMarkdown(readMarkdown(footnotes)), footnotes);

    const QString block = QStringLiteral("<div>\n") +
                          QStringLiteral("<span title=\"a>b\" x=y>t</span>\n").repeated(5000) +
                          QStringLiteral("</div>");
    EXPECT_EQ(writeMarkdown(readMarkdown(block)), block);

    // trimmed removes the trailing space of the last repetition.
    const QString tags = QStringLiteral("a <kbd>k</kbd> <!-- c --> ").repeated(5000).trimmed();
    EXPECT_EQ(writeMarkdown(readMarkdown(tags)), tags);
}

} // namespace
} // namespace zorel::editor::format
