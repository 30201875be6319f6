// The palette over a 10,000-note vault: building the index, and answering queries.
#include "ui/palette/search/palette_entries.h"
#include "ui/palette/search/palette_search_index.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace zorel::ui::palette;

namespace {

// Notes only; the index also holds the two fixed entries, so it has 10,002 entries.
constexpr int noteCount = 10000;

// Notes named by two or three common words, spread over 50 folders.
QList<PaletteEntry> vaultEntries() {
    // The fixed words and fixed seed give the same names on every run, so row counts compare
    // across runs.
    static const QStringList words{"project", "meeting", "notes",   "weekly", "review",   "plan",
                                   "ideas",   "journal", "reading", "list",   "research", "draft",
                                   "summary", "budget",  "travel",  "recipe", "garden",   "book",
                                   "quarter", "goals",   "design",  "graph",  "theory",   "archive",
                                   "inbox",   "client",  "report",  "health"};
    std::mt19937 generator(3);
    auto word = [&] { return words[int(generator() % words.size())]; };
    QList<PaletteEntry> entries{newNoteEntry(), graphViewEntry()};
    for (int i = 0; i < noteCount; ++i) {
        // About half the names get the loop index appended. "plan review" can therefore occur many
        // times, while "plan review 17" occurs once.
        QString name = word() + u' ' + word();
        if (generator() % 2)
            name += u' ' + QString::number(i);
        // Folder names are a word plus i % 50, for example "budget 17", placed under a fixed root
        // path.
        const QString folder = QStringLiteral("%1 %2").arg(word()).arg(i % 50);
        const QString fileName = name + QStringLiteral(".md");
        entries.append(
            noteEntry(fileName, QStringLiteral("/Users/me/Vault/%1/%2").arg(folder, fileName)));
    }
    return entries;
}

// The entries are built once outside the loop, so only index construction is timed.
void BM_BuildIndex(benchmark::State& state) {
    const QList<PaletteEntry> entries = vaultEntries();
    for (auto _ : state) {
        PaletteSearchIndex index(entries);
        benchmark::DoNotOptimize(index);
    }
}

// Indexed by the benchmark argument, so this order is the order of the runs.
const char* const queries[] = {
    "gra",          // 3: exact occurrences only
    "plan",         // 4
    "meeti",        // 5: one edit allowed
    "reviw",        // 5, with a typo
    "budget 12",    // 9
    "project pla",  // 11: two edits
    "weekly revie", // 12
    "wekly reveiw", // 12, with typos
    "zzzzzzzzzzzz", // 12, matching nothing
};

void BM_Query(benchmark::State& state) {
    // The index is built once per query case, so only `rows` is timed.
    const PaletteSearchIndex index(vaultEntries());
    const QString query = QString::fromUtf8(queries[state.range(0)]);
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<PaletteRow> result = index.rows(query);
        rows = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(queries[state.range(0)]);
    state.counters["rows"] = double(rows);
}

} // namespace

BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);
// DenseRange runs every query index, 0 through 8.
BENCHMARK(BM_Query)->DenseRange(0, int(std::size(queries)) - 1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
