// Reading a note and writing it back, the work done on every open and every save: notes of
// 100 KB, 1 MB and 12 MB (throughput must not fall with the size), and a generated vault of
// 10,000 notes (about 12 MB).
#include "bench_notes.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include <benchmark/benchmark.h>

using zorel::bench::generatedNoteOfSize;
using zorel::bench::generatedVaultNotes;
using zorel::editor::format::readMarkdown;
using zorel::editor::format::writeMarkdown;

namespace {

void readAndWrite(benchmark::State& state, const QString& note) {
    const qint64 bytes = note.toUtf8().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeMarkdown(readMarkdown(note)));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["note_bytes"] = double(bytes);
}

void BM_ReadAndWrite100KbNote(benchmark::State& state) {
    readAndWrite(state, generatedNoteOfSize(100 * 1024));
}
BENCHMARK(BM_ReadAndWrite100KbNote)->Unit(benchmark::kMillisecond);

void BM_ReadAndWrite1MbNote(benchmark::State& state) {
    readAndWrite(state, generatedNoteOfSize(1024 * 1024));
}
BENCHMARK(BM_ReadAndWrite1MbNote)->Unit(benchmark::kMillisecond);

// The vault's 10,000 notes joined into one note of about 12 MB.
void BM_ReadAndWrite12MbNote(benchmark::State& state) {
    readAndWrite(state, generatedVaultNotes().join(QString()));
}
BENCHMARK(BM_ReadAndWrite12MbNote)->Unit(benchmark::kMillisecond);

// The two halves of the above, to see which one a change moves.
void BM_Read100KbNote(benchmark::State& state) {
    const QString note = generatedNoteOfSize(100 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(readMarkdown(note));
}
BENCHMARK(BM_Read100KbNote)->Unit(benchmark::kMillisecond);

void BM_Write100KbNote(benchmark::State& state) {
    const zorel::editor::Node doc = readMarkdown(generatedNoteOfSize(100 * 1024));
    for (auto _ : state)
        benchmark::DoNotOptimize(writeMarkdown(doc));
}
BENCHMARK(BM_Write100KbNote)->Unit(benchmark::kMillisecond);

void BM_ReadAndWriteVault(benchmark::State& state) {
    const QStringList notes = generatedVaultNotes();
    qint64 bytes = 0;
    for (const QString& note : notes)
        bytes += note.toUtf8().size();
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
