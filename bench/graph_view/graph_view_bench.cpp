// Drawing one frame of the full graph pane and showing it in an offscreen window image,
// with the graph laid out and at its automatic scale, the way the pane shows a large vault.
#include "ui/graph/graph_painter.h"
#include "ui/graph/layout/force_layout.h"
#include "ui/graph/layout/graph_records.h"
#include "ui/graph/layout/layout_snapshot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zorel::ui::graph;

namespace {

// `reach` 0 links random pairs, the worst case: long links across the whole picture.
// Otherwise each link joins a node to one of the next `reach` nodes, which the layout pulls
// close, as notes mostly link to related notes.
std::shared_ptr<GraphRecords> laidOutGraph(int nodes, int links, int reach) {
    GraphInput input;
    for (int i = 0; i < nodes; ++i)
        input.nodes.append({QStringLiteral("n%1.md").arg(i), QStringLiteral("Note %1").arg(i)});
    std::uint32_t state = 7;
    const auto draw = [&] {
        state = 1664525u * state + 1013904223u;
        return int((std::uint64_t(state) * std::uint64_t(nodes)) >> 32);
    };
    for (int i = 0; i < links; ++i) {
        const int source = draw();
        const int target = reach == 0 ? draw() : (source + 1 + draw() % reach) % nodes;
        input.links.append({input.nodes[source].id, input.nodes[target].id});
    }
    auto records = std::make_shared<GraphRecords>(input);
    ForceLayout layout(LayoutSettings::fullPane(), [] { return std::int64_t(0); });
    layout.takeData(records);
    for (int tick = 0; tick < 300; ++tick)
        layout.frame();
    return records;
}

void drawFrame(benchmark::State& state, double scale, int reach) {
    const int nodes = int(state.range(0));
    const auto records = laidOutGraph(nodes, nodes * 3 / 2, reach);
    const auto positions = LayoutSnapshot::capture(records);
    const GraphViewStyle style = GraphViewStyle::fullPane();
    GraphPainter painter(style);
    ViewTransform transform;
    transform.k = scale > 0 ? scale : automaticScale(nodes);
    const QSize surface(1280, 756);
    QImage frame(surface, QImage::Format_RGB32);
    QImage window(surface, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        painter.paint(frame, positions.get(), transform);
        // The view then shows the frame in its window.
        QPainter p(&window);
        p.drawImage(QPointF(), frame);
        p.end();
        benchmark::DoNotOptimize(window.constBits());
    }
    state.counters["links"] = double(records->links().size());
    state.counters["scale"] = transform.k;
}

void BM_DrawFrameAtAutomaticScale(benchmark::State& state) {
    drawFrame(state, 0, 10);
}
void BM_DrawFrameRandomLinks(benchmark::State& state) {
    drawFrame(state, 0, 0);
}
// Zoomed in far enough for names to show on the nodes in view.
void BM_DrawFrameWithNames(benchmark::State& state) {
    drawFrame(state, 1, 10);
}

} // namespace

BENCHMARK(BM_DrawFrameAtAutomaticScale)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrameRandomLinks)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrameWithNames)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
