#include "support/case_names.h"
#include "support/qt_printers.h"
#include "ui/palette/search/approximate_query.h"
#include "ui/palette/search/search_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using zorel::ui::palette::ApproximateQuery;
using zorel::ui::palette::lengthFactor;

namespace {

constexpr double noMatch = -1;

struct MatchCase {
    const char* query;
    const char* value;
    double score; // noMatch when the value must not match
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << '"' << c.query << "\" in \"" << c.value << '"';
}

class ApproximateQueryTest : public ::testing::TestWithParam<MatchCase> {};

// Long queries for the cases below: 40 characters, cut into [0, 32) and [8, 40).
const QString forty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");

} // namespace

TEST_P(ApproximateQueryTest, ScoresTheValue) {
    const MatchCase& c = GetParam();
    const ApproximateQuery query(QString::fromUtf8(c.query));
    const auto score = query.score(QString::fromUtf8(c.value).toLower());
    if (c.score == noMatch) {
        EXPECT_FALSE(score.has_value()) << "scored " << score.value_or(0);
    } else {
        ASSERT_TRUE(score.has_value());
        EXPECT_DOUBLE_EQ(*score, c.score);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShortQueries, ApproximateQueryTest,
    ::testing::Values(
        MatchCase{"graph", "graph", 0},                  // the whole value
        MatchCase{"Graph", "GRAPH", 0},                  // case is ignored
        MatchCase{"graph", "open graph view", 0.001},    // an exact occurrence
        MatchCase{"grap", "open graph view", 0.001},     // anywhere in the value
        MatchCase{"graphs", "open graph view", 1.0 / 6}, // one edit in six letters
        MatchCase{"grph", "graph", noMatch},             // four letters allow no edit
        MatchCase{"grpah", "open graph view", noMatch},  // a swap is two edits
        MatchCase{"grpah", "graph", noMatch},
        MatchCase{"notes", "create new note actions", 0.2}, // one edit in five letters
        MatchCase{"nxtes", "notes", 0.2},                   // a substitution
        MatchCase{"noes", "notes", noMatch},                // too short for a deletion
        MatchCase{"noess", "notes", noMatch},               // two substitutions
        MatchCase{"ntes", "notes", noMatch},
        MatchCase{"ideass", "ideas", 1.0 / 6},               // the value lacks a character
        MatchCase{"knowledge", "knowlege base", 1.0 / 9},    // the query has an extra one
        MatchCase{"knowledgebase", "knowlege bse", noMatch}, // three edits in 13
        MatchCase{"abcdefghij", "xxabxdefgyijxx", 0.2},      // two edits in ten
        MatchCase{"abcdefghij", "xxabxdefyyijxx", noMatch},
        MatchCase{"äpfel", "grüne äpfel", 0.001}, // beyond ASCII
        MatchCase{"äpfle", "äpfel", 0.2},         // matches "äpfe" with the query's "l" left out
        MatchCase{"äpfxl", "äpfel", 0.2}, MatchCase{"x", "", noMatch}),
    [](const auto& info) {
        return zorel::tests::caseName(std::string(info.param.query) + " in " + info.param.value,
                                      info.index);
    });

INSTANTIATE_TEST_SUITE_P(
    LongQueries, ApproximateQueryTest,
    ::testing::Values(
        // The whole value equals the whole query.
        MatchCase{"abcdefghijklmnopqrstuvwxyz0123456789ABCD",
                  "abcdefghijklmnopqrstuvwxyz0123456789abcd", 0},
        // Both pieces occur.
        MatchCase{"abcdefghijklmnopqrstuvwxyz0123456789ABCD",
                  "> abcdefghijklmnopqrstuvwxyz0123456789abcd <", 0.001},
        // Only the first piece occurs; the second counts 1.
        MatchCase{"abcdefghijklmnopqrstuvwxyz0123456789ABCD", "abcdefghijklmnopqrstuvwxyz012345",
                  (0.001 + 1) / 2},
        // Only the last 32 characters occur.
        MatchCase{"abcdefghijklmnopqrstuvwxyz0123456789ABCD", "ijklmnopqrstuvwxyz0123456789abcd",
                  (1 + 0.001) / 2},
        // One edit near the start lies in the first piece only.
        MatchCase{"abcdefghijklmnopqrstuvwxyz0123456789ABCD",
                  "abcXefghijklmnopqrstuvwxyz0123456789abcd", (1.0 / 32 + 0.001) / 2},
        // Six edits in a piece of 32 still match, seven do not.
        MatchCase{"abcdefghijklmnopqrstuvwxyz012345", "aXcXeXgXiXkXmnopqrstuvwxyz012345", 6.0 / 32},
        MatchCase{"abcdefghijklmnopqrstuvwxyz012345", "aXcXeXgXiXkXmXopqrstuvwxyz012345",
                  noMatch}));

namespace {

// The fewest edits between the query and any stretch of the text, by dynamic programming.
int fewestEditsByTable(const QString& query, const QString& text) {
    const int m = int(query.size());
    std::vector<int> previous(m + 1), current(m + 1);
    for (int i = 0; i <= m; ++i)
        previous[i] = i;
    int best = previous[m];
    for (QChar c : text) {
        current[0] = 0; // a stretch may start anywhere
        for (int i = 1; i <= m; ++i)
            current[i] = std::min({previous[i] + 1, current[i - 1] + 1,
                                   previous[i - 1] + (query[i - 1] == c ? 0 : 1)});
        std::swap(previous, current);
        best = std::min(best, previous[m]);
    }
    return best;
}

} // namespace

TEST(ApproximateQueryAgainstTableTest, FindsTheFewestEditsOfAnyStretch) {
    std::mt19937 generator(42);
    const QString alphabet = QStringLiteral("abcdé ");
    auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[int(generator() % alphabet.size())];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString query = randomText(1 + int(generator() % 32));
        if (query.trimmed().isEmpty())
            continue;
        const QString text = randomText(int(generator() % 40));
        const int edits = fewestEditsByTable(query, text);
        const auto score = ApproximateQuery(query).score(text);
        SCOPED_TRACE(query.toStdString() + " in " + text.toStdString());
        if (text == query) {
            EXPECT_EQ(score, 0.0);
        } else if (edits * 5 > query.size()) {
            EXPECT_FALSE(score.has_value());
        } else {
            ASSERT_TRUE(score.has_value());
            EXPECT_DOUBLE_EQ(*score, edits == 0 ? 0.001 : double(edits) / query.size());
        }
    }
}

TEST(LengthFactorTest, IsOneOverTheRootOfTheWordCountRoundedToThreeDecimals) {
    const std::pair<const char*, double> cases[] = {{"graph", 1},
                                                    {"open graph view", 0.577},
                                                    {"graph theory", 0.707},
                                                    {"a b c d", 0.5},
                                                    {"a b c d e", 0.447},
                                                    {"a b c d e f g", 0.378},
                                                    {"  padded   out  ", 0.707}};
    for (const auto& [value, factor] : cases)
        EXPECT_EQ(lengthFactor(QString::fromUtf8(value)), factor) << value;
}
