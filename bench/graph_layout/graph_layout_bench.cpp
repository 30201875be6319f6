// One layout tick on random graphs with 1.5 links per node, the shape of a linked vault.
#include "ui/graph/layout/force_simulation.h"

#include <benchmark/benchmark.h>

#include <random>

using zorel::ui::graph::ForceSimulation;
using zorel::ui::graph::GraphInput;
using zorel::ui::graph::GraphRecords;
using zorel::ui::graph::LayoutSettings;

namespace {

std::shared_ptr<GraphRecords> randomGraph(int nodes) {
    GraphInput input;
    for (int i = 0; i < nodes; ++i)
        input.nodes.append({QStringLiteral("/vault/Note %1.md").arg(i), QString::number(i)});
    std::mt19937 generator(1);
    std::uniform_int_distribution<int> pick(0, nodes - 1);
    const int links = nodes * 3 / 2;
    for (int i = 0; i < links; ++i) {
        int source = pick(generator), target = pick(generator);
        if (source == target)
            target = (target + 1) % nodes;
        input.links.append({input.nodes[source].id, input.nodes[target].id});
    }
    return std::make_shared<GraphRecords>(input);
}

// Ticks from where the graph is after `settled` ticks from the spiral: early ticks are the
// costly ones (hot, with everything close together), later ones the common case.
void tick(benchmark::State& state, int settled) {
    const int nodes = int(state.range(0));
    ForceSimulation simulation(LayoutSettings::fullPane());
    simulation.takeData(randomGraph(nodes));
    for (int i = 0; i < settled; ++i)
        simulation.tick();
    for (auto _ : state)
        simulation.tick();
    state.counters["nodes"] = nodes;
    state.counters["links"] = double(simulation.springs().size());
}

void BM_TickFromSpiral(benchmark::State& state) {
    tick(state, 0);
}
void BM_TickAfter100(benchmark::State& state) {
    tick(state, 100);
}

} // namespace

BENCHMARK(BM_TickFromSpiral)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickAfter100)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
