// The editor widget against Qt's own QTextEdit, measured the same way in one run: a typed
// character from key event to painted widget, opening a note (read, lay out what shows,
// first paint), scrolling by a page, and the memory an open note takes.
//
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/bench/editor_view/editor_view_bench
#include "editor/format/markdown_reader.h"
#include "editor/view/editor_view.h"

#include "generators/generated_note.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using zorel::editor::Node;
using zorel::editor::Selection;
using zorel::editor::view::EditorView;

namespace {

const QString& note(int kilobytes) {
    static std::map<int, QString> notes;
    auto& text = notes[kilobytes];
    if (text.isEmpty()) {
        std::mt19937 random(7);
        text = zorel::generators::generatedNote(random, kilobytes * 1024);
    }
    return text;
}

void typeCharacter(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(target, &release);
}

long residentKilobytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

std::unique_ptr<EditorView> openEditor(const QString& markdown) {
    auto view = std::make_unique<EditorView>(zorel::editor::format::readMarkdown(markdown));
    view->resize(1000, 800);
    view->show();
    return view;
}

std::unique_ptr<QTextEdit> openTextEdit(const QString& markdown) {
    auto edit = std::make_unique<QTextEdit>();
    edit->setMarkdown(markdown);
    edit->resize(1000, 800);
    edit->show();
    return edit;
}

// Gives the widget the focus and lets pending work finish (QTextEdit lays out a large
// document in steps from its event loop), so that a measurement sees a settled widget.
void settle(QWidget* widget) {
    QApplication::setActiveWindow(widget);
    widget->setFocus();
    for (int i = 0; i < 200; ++i)
        QApplication::processEvents();
}

void EditorKeystroke(benchmark::State& state) {
    auto view = openEditor(note(int(state.range(0))));
    settle(view.get());
    const Node& doc = view->state().doc();
    view->dispatch(
        view->state().tr().setSelection(Selection::near(doc.resolve(doc.content().size() / 2))));
    view->viewport()->repaint();
    for (auto _ : state) {
        typeCharacter(view.get());
        view->viewport()->repaint();
    }
}
BENCHMARK(EditorKeystroke)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

void QTextEditKeystroke(benchmark::State& state) {
    auto edit = openTextEdit(note(int(state.range(0))));
    settle(edit.get());
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(edit->document()->characterCount() / 2);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    edit->viewport()->repaint();
    for (auto _ : state) {
        typeCharacter(edit.get());
        edit->viewport()->repaint();
    }
}
BENCHMARK(QTextEditKeystroke)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

void EditorOpen(benchmark::State& state) {
    const QString& markdown = note(int(state.range(0)));
    for (auto _ : state) {
        auto view = openEditor(markdown);
        view->viewport()->repaint();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(EditorOpen)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

void QTextEditOpen(benchmark::State& state) {
    const QString& markdown = note(int(state.range(0)));
    for (auto _ : state) {
        auto edit = openTextEdit(markdown);
        edit->viewport()->repaint();
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(QTextEditOpen)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

// A page down (then up again at the end), each followed by a synchronous paint.
template <typename Widget> void scrollPages(benchmark::State& state, Widget& widget) {
    QScrollBar* bar = widget.verticalScrollBar();
    if (bar->maximum() < 10 * bar->pageStep())
        state.SkipWithError("the widget has not laid out its document");
    int direction = 1;
    for (auto _ : state) {
        if (bar->value() + direction * bar->pageStep() > bar->maximum() ||
            bar->value() + direction * bar->pageStep() < 0)
            direction = -direction;
        bar->setValue(bar->value() + direction * bar->pageStep());
        widget.viewport()->repaint();
    }
}

void EditorScrollPage(benchmark::State& state) {
    auto view = openEditor(note(1024));
    settle(view.get());
    scrollPages(state, *view);
}
BENCHMARK(EditorScrollPage)->Unit(benchmark::kMillisecond);

void QTextEditScrollPage(benchmark::State& state) {
    auto edit = openTextEdit(note(1024));
    settle(edit.get());
    scrollPages(state, *edit);
}
BENCHMARK(QTextEditScrollPage)->Unit(benchmark::kMillisecond);

// The memory an open note takes, beyond the empty application: reported as a counter.
void EditorMemory(benchmark::State& state) {
    const QString& markdown = note(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const long before = residentKilobytes();
        state.ResumeTiming();
        auto view = openEditor(markdown);
        view->viewport()->repaint();
        // A walk through the whole note, as a reader scrolling to the end does.
        QScrollBar* bar = view->verticalScrollBar();
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            view->viewport()->repaint();
        }
        state.PauseTiming();
        state.counters["MB"] = double(residentKilobytes() - before) / 1024;
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(EditorMemory)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
