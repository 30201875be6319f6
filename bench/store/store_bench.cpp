// Opening a generated vault (scan and first graph) and the graph recompute after a save,
// with the real store on the real host.
#include "generators/vault_generator.h"
#include "store_stubs.h"

#include "store/favorites_storage.h"
#include "store/vault_store.h"

#include "host/host_bridge.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

using namespace zorel;

using testing::MemoryFavorites;
using testing::NoDialog;

// One generated vault for the whole run, granted as the open panel grants it.
struct Vault {
    Vault() {
        paths = generators::generateVault(root(), generators::VaultShape{});
        runtime->scope.allowFolder(root(), host::Subfolders::Included);
        // A vault's notes were written some time ago; files changed within the last
        // seconds are always read again, so let the fresh ones settle.
        QThread::sleep(3);
    }
    QString root() const { return dir.path(); }
    std::unique_ptr<store::VaultStore> newStore() {
        return std::make_unique<store::VaultStore>(bridge, std::make_unique<MemoryFavorites>());
    }

    QTemporaryDir dir;
    QStringList paths;
    std::shared_ptr<host::HostRuntime> runtime = std::make_shared<host::HostRuntime>();
    host::HostBridge bridge{runtime, QStringLiteral("main"), std::make_shared<NoDialog>(),
                            [](const QUrl&) {}};
};

Vault& vault() {
    static Vault generated;
    return generated;
}

void BM_OpenVault(benchmark::State& state) {
    Vault& v = vault();
    for (auto _ : state) {
        auto store = v.newStore();
        auto opening = store->setVaultPath(v.root());
        QCoro::waitFor(opening);
        benchmark::DoNotOptimize(store->state().graphData.links.size());
        state.counters["notes"] = double(store->state().allFiles.size());
        state.counters["links"] = double(store->state().graphData.links.size());
    }
}
BENCHMARK(BM_OpenVault)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveAndRecomputeGraph(benchmark::State& state) {
    Vault& v = vault();
    auto store = v.newStore();
    auto opening = store->setVaultPath(v.root());
    QCoro::waitFor(opening);
    const QString saved = v.paths[v.paths.size() / 2];
    auto openingNote = store->openFile(saved);
    QCoro::waitFor(openingNote);
    int round = 0;
    for (auto _ : state) {
        const QString text =
            QStringLiteral("# Saved\n\nround %1 [[Note 1]] [[Note 2]]").arg(++round);
        auto saving = store->saveFile(saved, text);
        QCoro::waitFor(saving);
    }
    state.counters["links"] = double(store->state().graphData.links.size());
}
BENCHMARK(BM_SaveAndRecomputeGraph)->Unit(benchmark::kMillisecond)->Iterations(10);

// The recompute alone, as a save starts it (the write itself excluded).
void BM_GraphRecomputeAfterSave(benchmark::State& state) {
    Vault& v = vault();
    auto store = v.newStore();
    auto opening = store->setVaultPath(v.root());
    QCoro::waitFor(opening);
    const QString saved = v.paths[v.paths.size() / 3];
    int round = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("# Saved\n\n%1 [[Note 1]] [[Note 2]]").arg(++round);
        auto recomputing = store->loadGraphData(store::SavedNote{saved, text});
        QCoro::waitFor(recomputing);
    }
    state.counters["links"] = double(store->state().graphData.links.size());
}
BENCHMARK(BM_GraphRecomputeAfterSave)->Unit(benchmark::kMillisecond)->Iterations(10);

// Opening a vault that is one chain of folders, each inside the one before.
void BM_OpenDeepVault(benchmark::State& state) {
    QTemporaryDir dir;
    const int depth = int(state.range(0));
    generators::generateFolderChain(dir.path(), depth);
    auto runtime = std::make_shared<host::HostRuntime>();
    runtime->scope.allowFolder(dir.path(), host::Subfolders::Included);
    host::HostBridge bridge{runtime, QStringLiteral("main"), std::make_shared<NoDialog>(),
                            [](const QUrl&) {}};
    for (auto _ : state) {
        store::VaultStore store(bridge, std::make_unique<MemoryFavorites>());
        auto opening = store.setVaultPath(dir.path());
        QCoro::waitFor(opening);
        benchmark::DoNotOptimize(store.state().allFiles.size());
    }
    state.counters["depth"] = depth;
}
BENCHMARK(BM_OpenDeepVault)->Arg(500)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
