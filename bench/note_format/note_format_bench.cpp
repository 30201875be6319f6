// Reading a note and writing it back, the work done on every open and every save: one
// 100 KB note, and a generated vault of 10,000 notes (about 12 MB).
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include <benchmark/benchmark.h>

#include <random>

using zorel::editor::format::readMarkdown;
using zorel::editor::format::writeMarkdown;

namespace {

// A note with what notes hold: headings, paragraphs with marks, links and wiki links,
// lists, a quote, code, and the HTML fragments for underline and colour.
QString generatedNote(std::mt19937& random, int targetBytes) {
    static const QStringList words{"alpha", "note",   "graph", "vault",   "link", "idea",
                                   "Zorel", "market", "draft", "meeting", "todo", "plan"};
    auto word = [&] { return words[int(random() % words.size())]; };
    auto sentence = [&](int length) {
        QStringList parts;
        for (int i = 0; i < length; ++i) {
            switch (random() % 14) {
            case 0:
                parts << QStringLiteral("**%1 %2**").arg(word(), word());
                break;
            case 1:
                parts << QStringLiteral("*%1*").arg(word());
                break;
            case 2:
                parts << QStringLiteral("[%1](https://example.org/%2)").arg(word(), word());
                break;
            case 3:
                parts << QStringLiteral("\\[\\[%1\\]\\]").arg(word());
                break;
            case 4:
                parts << QStringLiteral("`%1()`").arg(word());
                break;
            case 5:
                parts << QStringLiteral("<u>%1</u>").arg(word());
                break;
            default:
                parts << word();
            }
        }
        return parts.join(u' ') + u'.';
    };
    QString note = QStringLiteral("# ") + word() + QStringLiteral("\n\n");
    while (note.size() < targetBytes) {
        switch (random() % 8) {
        case 0:
            note += QStringLiteral("## ") + word() + u' ' + word();
            break;
        case 1:
            for (int i = 0; i < 4; ++i)
                note += QStringLiteral("- ") + sentence(6) + u'\n';
            note += QStringLiteral("  - ") + sentence(4);
            break;
        case 2:
            for (int i = 1; i <= 3; ++i)
                note += QString::number(i) + QStringLiteral(". ") + sentence(5) + u'\n';
            note.chop(1);
            break;
        case 3:
            note += QStringLiteral("> ") + sentence(12);
            break;
        case 4:
            note += QStringLiteral("```cpp\nint main() {\n    return 0;\n}\n```");
            break;
        default:
            note += sentence(30);
        }
        note += QStringLiteral("\n\n");
    }
    return note;
}

void BM_ReadAndWrite100KbNote(benchmark::State& state) {
    std::mt19937 random(7);
    const QString note = generatedNote(random, 100 * 1024);
    const qint64 bytes = note.toUtf8().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeMarkdown(readMarkdown(note)));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["note_bytes"] = double(bytes);
}
BENCHMARK(BM_ReadAndWrite100KbNote)->Unit(benchmark::kMillisecond);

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
