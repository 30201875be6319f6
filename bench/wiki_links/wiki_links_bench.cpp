// What the wiki-link markers cost a keystroke in a long note full of links: the markers of
// the whole document computed once, the marker set following one typed character (outside
// a link, and inside one, where the markers change), and the editor widget's whole
// keystroke (key event to painted widget) with and without the markers shown.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/bench/wiki_links/wiki_links_bench
#include "editor/commands/wiki_link_markers.h"
#include "editor/format/markdown_reader.h"
#include "editor/view/editor_view.h"
#include "ui/editor/wiki_link_highlighter.h"

#include "generators/generated_note.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

using namespace zorel::editor;
using zorel::editor::view::EditorView;

namespace {

const Node& noteDocument(int kilobytes) {
    static std::map<int, Node> documents;
    auto found = documents.find(kilobytes);
    if (found == documents.end()) {
        std::mt19937 random(7);
        found = documents
                    .emplace(kilobytes, format::readMarkdown(zorel::generators::generatedNote(
                                            random, kilobytes * 1024)))
                    .first;
    }
    return found->second;
}

// A position in the middle of the document: inside a marker, or in plain text after one.
int middlePosition(const Node& doc, bool insideLink) {
    const commands::WikiLinkMarkers markers = commands::wikiLinkMarkers(doc);
    const commands::WikiLinkMarker& middle = markers[markers.size() / 2];
    return insideLink ? middle.from + 3 : middle.to + 1;
}

void MarkersOfTheWholeNote(benchmark::State& state) {
    const Node& doc = noteDocument(int(state.range(0)));
    size_t count = 0;
    for (auto _ : state)
        count = commands::wikiLinkMarkers(doc).size();
    state.counters["markers"] = double(count);
}
BENCHMARK(MarkersOfTheWholeNote)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

void MarkerSetFollowsATypedCharacter(benchmark::State& state) {
    const Node& doc = noteDocument(int(state.range(0)));
    const bool insideLink = state.range(1) == 1;
    EditorState editor = EditorState::create(doc);
    commands::WikiLinkMarkerSet markers(doc);
    int at = middlePosition(doc, insideLink);
    for (auto _ : state) {
        Transaction tr = editor.tr();
        tr.insertText(QStringLiteral("x"), at, at);
        markers.apply(tr);
        state.PauseTiming();
        editor = editor.apply(tr);
        ++at;
        state.ResumeTiming();
    }
    state.counters["markers"] = double(markers.markers().size());
}
BENCHMARK(MarkerSetFollowsATypedCharacter)
    ->ArgsProduct({{100, 1024}, {0, 1}})
    ->ArgNames({"kb", "insideLink"})
    ->Unit(benchmark::kMicrosecond);

void typeCharacter(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(target, &release);
}

// A typed character from key event to painted widget; arguments: the note's size, whether
// the markers are shown, whether the cursor is inside a link.
void EditorKeystroke(benchmark::State& state) {
    const Node& doc = noteDocument(int(state.range(0)));
    auto view = std::make_unique<EditorView>(doc);
    if (state.range(1) == 1)
        new zorel::ui::WikiLinkHighlighter(*view);
    view->resize(1000, 800);
    view->show();
    QApplication::setActiveWindow(view.get());
    view->setFocus();
    view->dispatch(view->state().tr().setSelection(
        Selection::cursor(view->state().doc(), middlePosition(doc, state.range(2) == 1))));
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    view->viewport()->repaint();
    for (auto _ : state) {
        typeCharacter(view.get());
        view->viewport()->repaint();
    }
}
BENCHMARK(EditorKeystroke)
    ->ArgsProduct({{100, 1024}, {0, 1}, {0, 1}})
    ->ArgNames({"kb", "markers", "insideLink"})
    ->Unit(benchmark::kMillisecond);

} // namespace
