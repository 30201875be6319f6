// Hostile notes and HTML.
#include "editor/format/html_reader.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

// Hostile input must read as some document, quickly and without exhausting the stack.
TEST(MarkdownReader, SurvivesHostileInput) {
    const QString deepQuotes = QString(10000, u'>') + QStringLiteral(" deep");
    const Node quotes = readMarkdown(deepQuotes);
    EXPECT_TRUE(quotes.textContent().contains(QStringLiteral("deep")));
    EXPECT_FALSE(writeMarkdown(quotes).isEmpty());

    QString nestedLists;
    for (int i = 0; i < 3000; ++i)
        nestedLists += QString(i * 2, u' ') + QStringLiteral("- x\n");
    EXPECT_GT(readMarkdown(nestedLists).content().size(), 0);

    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(readMarkdown(withNul).textContent(), QStringLiteral("a\uFFFDb"));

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

} // namespace
} // namespace zorel::editor::format
