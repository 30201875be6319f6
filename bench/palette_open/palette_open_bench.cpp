// How soon the command palette answers Ctrl+K while a large graph animates in both graph
// views (the Knowledge Graph pane and the sidebar's small copy), and, for comparison, with
// no graph shown: the real workspace in a 1280 × 800 window over a generated vault of 5,000
// notes. Each round presses the key, times it to the palette's first paint, keeps the
// palette open for a second while a 1 ms heartbeat on the interface thread records its
// longest gap, and closes it again.
#include "../stall_meter.h"
#include "generators/vault_generator.h"
#include "store_stubs.h"

#include "async/detach.h"
#include "host/host_bridge.h"
#include "store/favorites_storage.h"
#include "store/vault_store.h"
#include "ui/graph/graph_view.h"
#include "ui/palette/command_palette.h"
#include "ui/workspace/workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace zorel;
using Palette = ui::palette::CommandPalette;

// The vault's note count, and also the number of graph nodes the setup waits for before any round
// starts; the vault gets one folder per ten notes, so 500 folders.
constexpr int notes = 5000;
// Key presses per benchmark iteration; with a single iteration this gives six openings, so the
// reported median is the fourth shortest, openings[3].
constexpr int rounds = 6;
constexpr int openMs = 1000;
constexpr int betweenMs = 300;

using testing::MemoryFavorites;
using testing::NoDialog;

// Notes the first paint of a widget after `arm`.
class FirstPaint : public QObject {
public:
    // The filter is installed at construction, and `painted` starts true so that nothing waits on
    // it before the first `arm`.
    explicit FirstPaint(QWidget& widget) { widget.installEventFilter(this); }
    void arm() { painted = false; }
    bool painted = true;

protected:
    // It only observes: returning false lets every event, the paint included, go on to the widget.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// A nested event loop keeps timers, animations and paints running while the benchmark waits, and
// the precise timer keeps the wait close to `ms`.
void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Blocks at most 10 ms per pass, then checks `done` again. The final `done()` call means a
// condition met on the last pass still counts as success.
bool runEventsUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

enum class Graph { NotShown, Animating };

void paletteOpens(benchmark::State& state, Graph graph) {
    QTemporaryDir vault;
    generators::VaultShape shape;
    shape.notes = notes;
    shape.folders = notes / 10;
    generators::generateVault(vault.path(), shape);

    auto runtime = std::make_shared<host::HostRuntime>();
    runtime->scope.allowFolder(vault.path(), host::Subfolders::Included);
    host::HostBridge bridge{runtime, QStringLiteral("main"), std::make_shared<NoDialog>(),
                            [](const QUrl&) {}};
    store::VaultStore store(bridge, std::make_unique<MemoryFavorites>());
    QMainWindow window;
    auto* workspace = new ui::Workspace(store, bridge, &window);
    window.setCentralWidget(workspace);
    window.resize(1280, 800);
    window.show();

    // Opening runs detached. The wait below ends only once no store operation is running and the
    // graph holds every note, or after the 10 s default timeout.
    async::detach(store.setVaultPath(vault.path()));
    if (!runEventsUntil([&] {
            return store.runningOperations() == 0 &&
                   int(store.state().graphData.nodes.size()) == notes;
        })) {
        state.SkipWithError("the vault did not open");
        return;
    }
    // In the NotShown case, closing the sidebar hides its small graph, and the view mode is left
    // as the vault opened it.
    if (graph == Graph::Animating) {
        store.setViewMode(store::ViewMode::Graph);
    } else {
        store.setSidebarOpen(false);
    }
    // Lets the new layout and the graph's first frames settle before the first press.
    runEventsFor(betweenMs);

    Palette& palette = *workspace->palette();
    // The filter is on the palette itself, so only paint events delivered to that widget end the
    // wait.
    FirstPaint firstPaint(palette);
    std::vector<double> openings;
    bench::StallMeter stalls;
    // Openings and stalls are timed on the meter's one clock, which also gives the manual
    // iteration time.
    const QElapsedTimer& clock = stalls.clock();

    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            // Checked every round, because a graph that settled mid-run would turn the remaining
            // rounds into the no-graph case; the run is skipped instead.
            const bool animating = workspace->graphView() && workspace->graphView()->isAnimating();
            if (graph == Graph::Animating && !animating) {
                state.SkipWithError("the graph stopped animating");
                return;
            }
            // Arming before the press keeps a paint left over from the previous round from ending
            // the wait.
            firstPaint.arm();
            const qint64 pressed = clock.nsecsElapsed();
            QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
            runEventsUntil([&] { return firstPaint.painted; });
            openings.push_back(double(clock.nsecsElapsed() - pressed) / 1e6);

            // Only the second the palette stays open is recorded. `record` resets the last beat,
            // so the press and the first paint are not counted as a stall.
            stalls.record();
            runEventsFor(openMs);
            stalls.pause();
            palette.close();
            // Completes the closing at once, so the next press finds the palette fully closed.
            palette.finishAnimations();
            runEventsFor(betweenMs);
        }
        // The clock started when the meter was built, so this covers all six rounds of the single
        // iteration.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    std::sort(openings.begin(), openings.end());
    const std::vector<double> gaps = stalls.sortedStalls();
    state.counters["open_median_ms"] = openings[openings.size() / 2];
    state.counters["open_longest_ms"] = openings.back();
    // With no recorded stalls the longest is 0, and `percentile` also gives 0 for an empty list.
    state.counters["open_longest_stall_ms"] = gaps.empty() ? 0 : gaps.back();
    state.counters["open_p99_stall_ms"] = bench::percentile(gaps, 0.99);
}
void BM_PaletteOpensWhileTheGraphAnimates(benchmark::State& state) {
    paletteOpens(state, Graph::Animating);
}
void BM_PaletteOpensWithNoGraphShown(benchmark::State& state) {
    paletteOpens(state, Graph::NotShown);
}
BENCHMARK(BM_PaletteOpensWhileTheGraphAnimates)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteOpensWithNoGraphShown)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
