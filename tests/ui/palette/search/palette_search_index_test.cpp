#include "support/case_names.h"
#include "support/qt_printers.h"
#include "ui/palette/search/palette_entries.h"
#include "ui/palette/search/palette_search_index.h"

#include <gtest/gtest.h>

using namespace zorel::ui::palette;

namespace {

// The palette's entry list for a vault with these notes, in this order.
QList<PaletteEntry> entriesFor(const QStringList& notePaths) {
    QList<PaletteEntry> entries{newNoteEntry(), graphViewEntry()};
    for (const QString& path : notePaths)
        entries.append(noteEntry(path.section(u'/', -1), path));
    return entries;
}

// Rows written as the command-line tool prints them: "[Section]" or the entry's id.
QStringList describe(const QList<PaletteRow>& rows, const QList<PaletteEntry>& entries) {
    QStringList lines;
    for (const PaletteRow& row : rows)
        lines.append(row.isHeader ? u'[' + row.section + u']' : entries[row.entry].id);
    return lines;
}

const QString theory = "open-/vault/Graph theory.md";
const QString ideas = "open-/vault/graph/Ideas.md";
const QString graphNote = "open-/vault/notes/graph.md";

// A vault folder "vault" with a note "Graph theory", a note "Ideas" in a sub-folder
// "graph", and a note "graph" in a sub-folder "notes".
const QList<PaletteEntry>& graphVault() {
    static const QList<PaletteEntry> entries =
        entriesFor({"/vault/Graph theory.md", "/vault/graph/Ideas.md", "/vault/notes/graph.md"});
    return entries;
}

struct RowsCase {
    const char* query;
    QStringList rows;
};

void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << '"' << c.query << '"';
}

class GraphVaultRowsTest : public ::testing::TestWithParam<RowsCase> {};

} // namespace

TEST_P(GraphVaultRowsTest, RanksAndGroupsTheResults) {
    const PaletteSearchIndex index(graphVault());
    EXPECT_EQ(describe(index.rows(QString::fromUtf8(GetParam().query)), graphVault()),
              GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, GraphVaultRowsTest,
    ::testing::Values(
        // Everything in list order, the sections as they first appear.
        RowsCase{"", {"[Actions]", "new-note", "graph-view", "[Files]", theory, ideas, graphNote}},
        RowsCase{"  ",
                 {"[Actions]", "new-note", "graph-view", "[Files]", theory, ideas, graphNote}},
        // Every note's keywords end in its section; shorter keywords weigh more.
        RowsCase{"files", {"[Files]", ideas, graphNote, theory}},
        RowsCase{"actions", {"[Actions]", "graph-view", "new-note"}},
        // A whole-value match of the folder name outweighs one of the note's name.
        RowsCase{"graph", {"[Files]", ideas, graphNote, theory, "[Actions]", "graph-view"}},
        RowsCase{"GRAPH", {"[Files]", ideas, graphNote, theory, "[Actions]", "graph-view"}},
        RowsCase{"grap", {"[Files]", ideas, graphNote, theory, "[Actions]", "graph-view"}},
        RowsCase{"graphs", {"[Files]", ideas, graphNote, theory, "[Actions]", "graph-view"}},
        RowsCase{"grph", {}}, RowsCase{"grpah", {}},
        RowsCase{"notes", {"[Files]", graphNote, "[Actions]", "new-note"}},
        RowsCase{"theory", {"[Files]", theory}}, RowsCase{"zebra", {}}),
    [](const auto& info) { return zorel::tests::caseName(info.param.query, info.index); });

TEST(PaletteSearchIndexTest, EachCommaSeparatedPartOfAFileNameIsAValueOfItsOwn) {
    const QList<PaletteEntry> entries = entriesFor({"/v/Apples pears.md", "/v/Apples, pears.md"});
    const PaletteSearchIndex index(entries);
    // "apples" is the whole first part of the second note's keywords: that note ranks first.
    EXPECT_EQ(describe(index.rows("apples"), entries),
              (QStringList{"[Files]", "open-/v/Apples, pears.md", "open-/v/Apples pears.md"}));
    // "pears" occurs in the part " pears.md Files", two words against the other note's
    // three, so the comma note again ranks first.
    EXPECT_EQ(describe(index.rows("pears"), entries),
              (QStringList{"[Files]", "open-/v/Apples, pears.md", "open-/v/Apples pears.md"}));
}

TEST(PaletteSearchIndexTest, AQueryOverThirtyTwoCharactersIsMatchedInPieces) {
    const QList<PaletteEntry> entries =
        entriesFor({"/v/The quick brown fox jumps over the lazy dog.md", "/v/Lazy dogs.md",
                    "/v/quick brown fox jumps over the lazy dogs.md"});
    const PaletteSearchIndex index(entries);
    const QString query = "quick brown fox jumps over the lazy dogs";
    ASSERT_EQ(query.size(), 40);
    // The note named exactly so matches as a whole; the other differs by one letter in the
    // last piece; the short note matches neither piece.
    EXPECT_EQ(describe(index.rows(query), entries),
              (QStringList{"[Files]", "open-/v/quick brown fox jumps over the lazy dogs.md",
                           "open-/v/The quick brown fox jumps over the lazy dog.md"}));
}

TEST(PaletteSearchIndexTest, SectionsRankByTheirBestResult) {
    QList<PaletteEntry> entries;
    auto add = [&](const char* id, const char* name, const char* section) {
        PaletteEntry entry;
        entry.id = id;
        entry.name = name;
        entry.section = section;
        entries.append(entry);
    };
    add("a1", "alpha beta gamma delta", "A");
    add("b1", "beta", "B");
    add("a2", "beta gamma", "A");
    add("c1", "nothing", "C");
    const PaletteSearchIndex index(entries);
    // b1 matches as a whole value and lifts section B above A, whose results keep their
    // order by score: the two-word name before the four-word one.
    EXPECT_EQ(describe(index.rows("beta"), entries), (QStringList{"[B]", "b1", "[A]", "a2", "a1"}));
    EXPECT_EQ(describe(index.rows(""), entries),
              (QStringList{"[A]", "a1", "a2", "[B]", "b1", "[C]", "c1"}));
}

TEST(PaletteSearchIndexTest, BlankValuesAreSkippedAndAnEmptyListGivesNoRows) {
    PaletteEntry blank;
    blank.id = "blank";
    blank.name = "   ";
    blank.section = "S";
    const QList<PaletteEntry> entries{blank};
    const PaletteSearchIndex index(entries);
    EXPECT_TRUE(index.rows(" ").size() == 2); // listed when the query is blank
    EXPECT_EQ(describe(index.rows("s"), entries), (QStringList{"[S]", "blank"}));
    EXPECT_TRUE(PaletteSearchIndex().rows("anything").isEmpty());
    EXPECT_TRUE(PaletteSearchIndex().rows("").isEmpty());
}
