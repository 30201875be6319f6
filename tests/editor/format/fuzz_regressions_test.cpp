// Every input the fuzzers ever failed on (fuzz/regressions) and their seeds, replayed: each
// reads as markdown in both modes and as pasted HTML, and its first save is final.
#include "editor/format/html_reader.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "fuzz_inputs.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

QString fmt(const QString& markdown) {
    return writeMarkdown(readMarkdown(markdown));
}

TEST(FuzzRegressions, EveryKeptInputReadsAndSavesOnceForGood) {
    const std::vector<FuzzInput> inputs = fuzzInputs();
    for (const FuzzInput& input : inputs) {
        readMarkdownInline(input.text);
        const QString once = fmt(input.text);
        EXPECT_EQ(fmt(once), once) << input.name;
        const QString pasted = writeMarkdown(documentFromHtml(input.text));
        EXPECT_EQ(fmt(pasted), pasted) << input.name << " as HTML";
    }
    EXPECT_GT(inputs.size(), 10u);
}

} // namespace
} // namespace zorel::editor::format
