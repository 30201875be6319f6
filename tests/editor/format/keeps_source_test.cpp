// Notes written elsewhere: every construct read and written back gives the text it came
// from, alone, mixed with ordinary markdown, at the top and inside lists and quotes.
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include "editor/model/builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

using namespace test;

struct KeptCase {
    const char* name;
    const char* markdown;
};

void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.name;
}

class KeepsSourceTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeepsSourceTest, WritesBackWhatItRead) {
    const QString markdown = QString::fromUtf8(GetParam().markdown);
    const Node read = readMarkdown(markdown);
    EXPECT_EQ(writeMarkdown(read), markdown);
    // A second round changes nothing either.
    EXPECT_EQ(readMarkdown(writeMarkdown(read)), read);
}

const KeptCase keptCases[] = {
    // Links around inline code.
    {"link_around_code", "See [`fs.readFile()`](https://nodejs.org/api/fs.html)."},
    {"link_mixing_code_and_text", "[the `run` command and **more**](#run) here"},
    {"linked_code_in_list_and_quote", "- [`a`](u) and [`b`](v)\n\n> [`c`](w)"},
    {"code_next_to_a_link", "`x`[y](u)`z`"},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeepsSourceTest, ::testing::ValuesIn(keptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeepsSource, LinkAroundCodeReadsAsOneLinkedRun) {
    EXPECT_EQ(readMarkdown(QStringLiteral("[see `x` now](u)")),
              doc(p(a("u", "see ", code("x"), " now"))).node);
}

} // namespace
} // namespace zorel::editor::format
