// How long the interface thread is kept from its events while a large graph animates in
// both graph views at once (the Knowledge Graph pane and the sidebar's small copy), as in a
// 1280 × 800 window. A 1 ms heartbeat timer on the interface thread records every gap
// between its beats; the longest gap beyond its 1 ms period is the longest stall the user
// could feel. Both ways of running the layouts and drawing the frames are measured: on
// threads of their own (what the application does) and on the interface thread itself, for
// comparison. The window is shown and settled before the graph arrives, so that its first
// show (polish, first paint of everything) is not counted as a stall of the animation.
#include "../stall_meter.h"
#include "ui/graph/graph_view.h"
#include "ui/graph/layout/graph_records.h"
#include "ui/graph/layout/layout_snapshot.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace zorel::ui::graph;

namespace {

constexpr int measuredMs = 5000;
constexpr int settleMs = 300;

// 1.5 links per node, each to one of the next ten notes or, for one in five, anywhere.
std::shared_ptr<GraphRecords> vaultGraph(int nodes) {
    GraphInput input;
    for (int i = 0; i < nodes; ++i)
        input.nodes.append(
            {QStringLiteral("/vault/Note %1.md").arg(i), QStringLiteral("Note %1").arg(i)});
    std::uint32_t state = 7;
    const auto draw = [&] {
        state = 1664525u * state + 1013904223u;
        return int((std::uint64_t(state) * std::uint64_t(nodes)) >> 32);
    };
    for (int i = 0; i < nodes * 3 / 2; ++i) {
        const int source = draw();
        const int target = i % 5 == 0 ? draw() : (source + 1 + draw() % 10) % nodes;
        input.links.append({input.nodes[source].id, input.nodes[target].id});
    }
    return std::make_shared<GraphRecords>(input);
}

void stall(benchmark::State& state, LayoutWorker::Threading threading) {
    const int nodes = int(state.range(0));
    for (auto _ : state) {
        auto worker = std::make_shared<LayoutWorker>(threading);
        QWidget window;
        window.resize(1280, 800);
        auto* full = new GraphView(GraphView::Size::Full, worker, &window);
        full->setGeometry(308, 44, 1280 - 308, 800 - 44);
        auto* mini = new GraphView(GraphView::Size::Mini, worker, &window);
        mini->setGeometry(48, 800 - 170, 260, 170);
        window.show();
        QEventLoop settle;
        QTimer::singleShot(settleMs, &settle, &QEventLoop::quit);
        settle.exec();

        const auto records = vaultGraph(nodes);
        full->takeData(records);
        mini->takeData(records);

        int positionsShown = 0;
        const LayoutSnapshot* lastShown = full->shown();
        zorel::bench::StallMeter stalls([&] {
            if (full->shown() != lastShown) {
                lastShown = full->shown();
                ++positionsShown;
            }
        });
        stalls.record();
        QEventLoop loop;
        QTimer::singleShot(measuredMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        state.SetIterationTime(double(stalls.clock().nsecsElapsed()) / 1e9);

        const std::vector<double> gaps = stalls.sortedStalls();
        state.counters["longest_stall_ms"] = gaps.empty() ? 0 : gaps.back();
        state.counters["p99_stall_ms"] = zorel::bench::percentile(gaps, 0.99);
        state.counters["stalls_over_16ms"] =
            double(gaps.end() - std::upper_bound(gaps.begin(), gaps.end(), 16.0));
        // Frames of the full pane that reached the screen.
        state.counters["frames_per_s"] = positionsShown * 1000.0 / measuredMs;
        state.counters["links"] = double(records->links().size());
    }
}

void BM_StallWithLayoutsOnTheirOwnThread(benchmark::State& state) {
    stall(state, LayoutWorker::Threading::OwnThread);
}
void BM_StallWithLayoutsOnTheInterfaceThread(benchmark::State& state) {
    stall(state, LayoutWorker::Threading::CallerThread);
}

} // namespace

BENCHMARK(BM_StallWithLayoutsOnTheirOwnThread)
    ->Arg(10000)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallWithLayoutsOnTheInterfaceThread)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
