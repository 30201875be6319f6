// A keystroke through the whole session on a long note (keymap, input rules, the typed
// character, automatic links, the invariants and the history), and a paste of a large page
// copied from a browser (HTML reader, fitting, paste rules).
#include "editor/commands/editor_session.h"
#include "editor/format/markdown_reader.h"
#include "generators/generated_note.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace zorel::editor;
using namespace zorel::editor::commands;

namespace {

QString longNoteText(int bytes) {
    std::mt19937 random(7);
    return zorel::generators::generatedNote(random, bytes);
}

Node longNote(int bytes) {
    return format::readMarkdown(longNoteText(bytes));
}

// A cursor in the middle of the note, at the end of a paragraph's text.
Selection middleParagraphEnd(const Node& doc) {
    int pos = 0;
    for (int i = 0; i < doc.childCount(); ++i) {
        const Node& block = doc.child(i);
        if (i >= doc.childCount() / 2 && block.type() == NodeType::Paragraph)
            return Selection::cursor(doc, pos + block.nodeSize() - 1);
        pos += block.nodeSize();
    }
    return Selection::atEnd(doc);
}

void BM_KeystrokeInLongNote(benchmark::State& bench) {
    const Node doc = longNote(100 * 1024);
    qint64 now = 0;
    EditorSession session(doc, [&] { return now; });
    Transaction place = session.state().tr();
    place.setSelection(middleParagraphEnd(session.state().doc()));
    session.apply(std::move(place));
    // Words, spaces (which look for an address to link) and a typed address now and then.
    const QString typing = QStringLiteral("so we type on example.org and more words ");
    qsizetype next = 0;
    for (auto _ : bench) {
        now += 90;
        const QString character = typing.mid(next++ % typing.size(), 1);
        const KeyChord chord{character == u" " ? QStringLiteral("Space") : character,
                             Qt::NoModifier};
        if (!session.handleKey(chord))
            session.typeText(character);
    }
    bench.counters["note_kb"] = double(longNoteText(100 * 1024).toUtf8().size()) / 1024.0;
    bench.counters["blocks"] = doc.childCount();
}
BENCHMARK(BM_KeystrokeInLongNote)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

// About as much HTML as a long article copied from a browser page: styled spans, links,
// nested lists, tables and plain addresses, with the page around the fragment.
QString browserHtml(int bytes) {
    std::mt19937 random(11);
    const QStringList words{"alpha", "note", "graph", "vault", "link", "idea", "market", "plan"};
    auto word = [&] { return words[int(random() % words.size())]; };
    QString html =
        QStringLiteral("<html><head><meta charset=\"utf-8\"><style>p{margin:0}</style></head><body>"
                       "<!--StartFragment-->");
    while (html.size() < bytes) {
        switch (random() % 5) {
        case 0:
            html +=
                QStringLiteral("<h2 style=\"font-family: Inter\">%1 %2</h2>").arg(word(), word());
            break;
        case 1:
            html += QStringLiteral(
                        "<p style=\"color: rgb(51, 51, 51); font-size: 16px\">%1 <span style=\""
                        "font-weight: 700\">%2</span> <a href=\"https://example.org/%3\">%3</a> "
                        "see www.%1.com or %2@mail.org &nbsp;<em>%4</em> <code>x**%4**</code></p>")
                        .arg(word(), word(), word(), word());
            break;
        case 2:
            html += QStringLiteral("<div class=\"list\"><ul><li>%1<ul><li><span style=\"font-"
                                   "style: italic\">%2</span> %3</li></ul></li><li><p>%4</p>"
                                   "</li></ul></div>")
                        .arg(word(), word(), word(), word());
            break;
        case 3:
            html += QStringLiteral("<table><tbody><tr><td>%1</td><td>%2</td></tr><tr><td>%3"
                                   "</td><td><b>%4</b></td></tr></tbody></table>")
                        .arg(word(), word(), word(), word());
            break;
        default:
            html += QStringLiteral("<blockquote><p>%1 **%2** %3</p></blockquote>")
                        .arg(word(), word(), word());
        }
    }
    return html + QStringLiteral("<!--EndFragment--></body></html>");
}

void BM_PasteBrowserHtml(benchmark::State& bench) {
    const QString html = browserHtml(int(bench.range(0)));
    const Node doc = longNote(20 * 1024);
    for (auto _ : bench) {
        bench.PauseTiming();
        auto session = std::make_unique<EditorSession>(doc, [] { return qint64(0); });
        bench.ResumeTiming();
        session->paste({html, QString(), std::nullopt});
        benchmark::DoNotOptimize(session->state().doc().childCount());
    }
    bench.counters["html_kb"] = double(html.toUtf8().size()) / 1024.0;
}
BENCHMARK(BM_PasteBrowserHtml)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
