// Every CommonMark reference example: what the writer makes of a document reads
// back as the same document, so that a note looks the same after it is saved and reopened.
#include "commonmark_examples.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include "editor/model/builder.h"

#include <gtest/gtest.h>

#include <map>

namespace zorel::editor::format {
namespace {

// Examples whose document changes on purpose when written, with the reason.
const std::map<int, const char*>& expectedChanges() {
    static const std::map<int, const char*> changes{
        {148, "an empty paragraph left by raw HTML vanishes"},
        {267, "an ordered list from 0 is written from 1"},
        {301, "two lists in a row read back as one"},
        {308, "two lists in a row read back as one"},
        {344, "a raw HTML link address is normalised once written as markdown"},
        {413, "white space at the edge of emphasis is written outside it"},
        {475, "an image without alternative text is written with an empty one"},
        {478, "white space at the edge of emphasis is written outside it"},
        {479, "white space at the edge of emphasis is written outside it"},
        {516, "white space at the edge of emphasis is written outside it"},
        {530, "white space at the edge of emphasis is written outside it"},
    };
    return changes;
}

TEST(CommonMarkRoundTrip, EveryExampleReadsBackAsTheSameDocument) {
    const std::vector<Example> examples =
        loadCommonMarkExamples(QStringLiteral(ZOREL_COMMONMARK_SPEC));
    ASSERT_GT(examples.size(), 600u)
        << "the CommonMark examples are missing: run `npm ci` in tests/ (" ZOREL_COMMONMARK_SPEC
           ")";
    int checked = 0;
    for (const Example& example : examples) {
        const Node first = readMarkdown(example.markdown);
        const QString written = writeMarkdown(first);
        const Node second = readMarkdown(written);
        if (expectedChanges().count(example.number))
            continue;
        ++checked;
        EXPECT_EQ(second, first) << "example " << example.number << " ("
                                 << example.section.toStdString() << ")\n--- markdown:\n"
                                 << example.markdown.toStdString() << "--- written:\n"
                                 << written.toStdString();
    }
    EXPECT_GT(checked, 550);
}

} // namespace
} // namespace zorel::editor::format
