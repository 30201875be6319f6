// What auto-save costs a keystroke, and what a save costs when it fires, for notes of
// 100 KB and 1 MB.
#include "generators/generated_note.h"

#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "ui/editor/auto_save.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace zorel;

editor::Node generatedDocument(int bytes) {
    std::mt19937 random(7);
    return editor::format::readMarkdown(generators::generatedNote(random, bytes));
}

QCoro::Task<host::Status> neverCalled(QString, QString) {
    co_return host::Done{};
}

// A change restarts the note's quiet period: the cost each keystroke pays, whatever the
// size of the note.
void BM_ChangeRestartsTheQuietPeriod(benchmark::State& state) {
    const editor::Node doc = generatedDocument(int(state.range(0)));
    ui::QtTimerSource timers;
    ui::AutoSave save(neverCalled, timers);
    const QString path = QStringLiteral("/vault/note.md");
    for (auto _ : state)
        save.noteChanged(path, doc);
}
BENCHMARK(BM_ChangeRestartsTheQuietPeriod)
    ->Arg(100 * 1024)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMicrosecond);

// What the save does when it fires, once per burst: the note written to markdown.
void BM_TextWrittenWhenTheSaveFires(benchmark::State& state) {
    const editor::Node doc = generatedDocument(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(editor::format::writeMarkdown(doc));
}
BENCHMARK(BM_TextWrittenWhenTheSaveFires)
    ->Arg(100 * 1024)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
