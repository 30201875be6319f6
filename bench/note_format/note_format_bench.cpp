// Reading a note and writing it back, the work done on every open and every save: notes of
// 100 KB, 1 MB and 12 MB (throughput must not fall with the size), and a generated vault of
// 10,000 notes (about 12 MB).
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "generators/generated_note.h"

#include <benchmark/benchmark.h>

#include <random>

using zorel::editor::format::readMarkdown;
using zorel::editor::format::writeMarkdown;
using zorel::generators::generatedNote;

namespace {

void readAndWrite(benchmark::State& state, const QString& note) {
    const qint64 bytes = note.toUtf8().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeMarkdown(readMarkdown(note)));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["note_bytes"] = double(bytes);
}

void BM_ReadAndWrite100KbNote(benchmark::State& state) {
    std::mt19937 random(7);
    readAndWrite(state, generatedNote(random, 100 * 1024));
}
BENCHMARK(BM_ReadAndWrite100KbNote)->Unit(benchmark::kMillisecond);

void BM_ReadAndWrite1MbNote(benchmark::State& state) {
    std::mt19937 random(7);
    readAndWrite(state, generatedNote(random, 1024 * 1024));
}
BENCHMARK(BM_ReadAndWrite1MbNote)->Unit(benchmark::kMillisecond);

// The vault's 10,000 notes joined into one note of about 12 MB.
void BM_ReadAndWrite12MbNote(benchmark::State& state) {
    std::mt19937 random(11);
    QString note;
    for (int i = 0; i < 10000; ++i)
        note += generatedNote(random, 600 + int(random() % 1200));
    readAndWrite(state, note);
}
BENCHMARK(BM_ReadAndWrite12MbNote)->Unit(benchmark::kMillisecond);

// The two halves of the above, to see which one a change moves.
void BM_Read100KbNote(benchmark::State& state) {
    std::mt19937 random(7);
    const QString note = generatedNote(random, 100 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(readMarkdown(note));
}
BENCHMARK(BM_Read100KbNote)->Unit(benchmark::kMillisecond);

void BM_Write100KbNote(benchmark::State& state) {
    std::mt19937 random(7);
    const zorel::editor::Node doc = readMarkdown(generatedNote(random, 100 * 1024));
    for (auto _ : state)
        benchmark::DoNotOptimize(writeMarkdown(doc));
}
BENCHMARK(BM_Write100KbNote)->Unit(benchmark::kMillisecond);

void BM_ReadAndWriteVault(benchmark::State& state) {
    std::mt19937 random(11);
    QStringList notes;
    qint64 bytes = 0;
    for (int i = 0; i < 10000; ++i) {
        notes << generatedNote(random, 600 + int(random() % 1200));
        bytes += notes.back().toUtf8().size();
    }
    for (auto _ : state)
        for (const QString& note : notes)
            benchmark::DoNotOptimize(writeMarkdown(readMarkdown(note)));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["vault_bytes"] = double(bytes);
    state.counters["notes"] = double(notes.size());
}
BENCHMARK(BM_ReadAndWriteVault)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
