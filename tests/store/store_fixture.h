/*
 * Shared fixture for the store tests. StoreTest grants a temporary vault folder in a host runtime
 * and puts a HostBridge over that runtime. A FaultyHost wraps the bridge to inject failures and
 * holds per path, and a VaultStore runs on the faulty host with favourites kept in memory. Gate
 * parks coroutines until a test opens it, which lets tests order overlapping store operations.
 * LogCapture collects the "zorel.ui" messages. StoreTest's members are initialised in declaration
 * order, each from earlier ones: vault from dir, bridge from runtime, host from bridge and store
 * from host.
 */
#pragma once

#include "store/favorites_storage.h"
#include "store/vault_store.h"

#include "host/host_bridge.h"
#include "support/qt_printers.h"
#include "support/store_stubs.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QSettings>

#include <coroutine>
#include <gtest/gtest.h>
#include <vector>

namespace zorel::testing {

// Collects the entries of the interface's diagnostic log while it lives.
class LogCapture {
public:
    LogCapture() {
        // The entries are static because the handler is a captureless lambda turned into a
        // function pointer, so it cannot reach an instance. Clearing here drops what an earlier
        // capture collected.
        s_entries.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                // Only messages whose category is exactly "zorel.ui" are kept. Other messages are
                // not passed on to the previous handler.
                if (QLatin1String(context.category) == QLatin1String("zorel.ui"))
                    s_entries << message;
            });
    }
    // This puts back the handler that was installed before construction, so overlapping captures
    // must end in reverse order of creation.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& entries() const { return s_entries; }

private:
    static inline QStringList s_entries;
    QtMessageHandler m_previous;
};

// Holds the coroutines that wait on it until it is opened.
class Gate {
public:
    auto wait() {
        struct Awaiter {
            Gate& gate;
            // Once the gate is open, a coroutine that waits on it continues at once without
            // suspending.
            bool await_ready() const noexcept { return gate.m_open; }
            void await_suspend(std::coroutine_handle<> waiting) {
                gate.m_waiting.push_back(waiting);
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }
    void open() {
        m_open = true;
        // The list is emptied before the first resume. Held coroutines then resume on the caller's
        // stack, in the order they started waiting.
        for (auto waiting : std::exchange(m_waiting, {}))
            waiting.resume();
    }
    int waiting() const { return int(m_waiting.size()); }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiting;
};

// The real host with failures and holds injected per path.
class FaultyHost : public host::HostServices {
public:
    explicit FaultyHost(host::HostServices& inner) : m_inner(inner) {}

    // Lists, reads and writes match the exact path given. Joins match only the last element of the
    // joined list.
    QSet<QString> failingLists, failingReads, failingWrites, failingJoins;
    QHash<QString, Gate*> heldReads, heldWrites, heldLists;
    // Every requested read is counted, including reads that then wait at a gate or fail.
    // readTextFiles adds one for each path in its batch.
    int reads = 0;

    QCoro::Task<host::Result<QList<host::DirectoryEntry>>> listDirectory(QString path) override {
        // A hold is checked before a failure. A path that is both held and failing first waits at
        // its gate and then returns the injected error.
        if (Gate* gate = heldLists.value(path))
            co_await gate->wait();
        if (failingLists.contains(path))
            co_return host::Error{"injected list failure: " + path};
        auto call = m_inner.listDirectory(path);
        co_return co_await call;
    }
    QCoro::Task<host::Result<QByteArray>> readTextFile(QString path) override {
        ++reads;
        if (Gate* gate = heldReads.value(path))
            co_await gate->wait();
        if (failingReads.contains(path))
            co_return host::Error{"injected read failure: " + path};
        auto call = m_inner.readTextFile(path);
        co_return co_await call;
    }
    QCoro::Task<host::Status> writeTextFile(QString path, QByteArray bytes,
                                            host::WriteOptions options) override {
        if (Gate* gate = heldWrites.value(path))
            co_await gate->wait();
        if (failingWrites.contains(path))
            co_return host::Error{"injected write failure: " + path};
        auto call = m_inner.writeTextFile(path, bytes, options);
        co_return co_await call;
    }
    QCoro::Task<host::Result<QByteArray>> readFileBytes(QString path) override {
        auto call = m_inner.readFileBytes(path);
        co_return co_await call;
    }
    QCoro::Task<host::Status> createDirectory(QString path) override {
        auto call = m_inner.createDirectory(path);
        co_return co_await call;
    }
    QCoro::Task<host::Result<QString>> joinPath(QStringList paths) override {
        // Only the last element is compared; for example, joining {vault, "c.md"} fails when
        // failingJoins holds "c.md". The list must not be empty.
        if (failingJoins.contains(paths.last()))
            co_return host::Error{"injected join failure: " + paths.last()};
        auto call = m_inner.joinPath(paths);
        co_return co_await call;
    }
    QCoro::Task<host::Result<QStringList>> showOpenDialog(host::DialogOptions options) override {
        auto call = m_inner.showOpenDialog(options);
        co_return co_await call;
    }
    QCoro::Task<host::Status> openUrl(QString url) override {
        auto call = m_inner.openUrl(url);
        co_return co_await call;
    }

    QCoro::Task<QList<host::Result<host::FileStamp>>> statFiles(QStringList paths) override {
        auto call = m_inner.statFiles(paths);
        co_return co_await call;
    }
    QCoro::Task<QList<host::Result<host::StampedBytes>>> readTextFiles(QStringList paths) override {
        reads += int(paths.size());
        for (const QString& path : paths) {
            // Each held path is awaited in turn before the batch reaches the inner host, so the
            // whole batch waits until every gate on it is open.
            if (Gate* gate = heldReads.value(path))
                co_await gate->wait();
        }
        auto call = m_inner.readTextFiles(paths);
        QList<host::Result<host::StampedBytes>> results = co_await call;
        // Unlike readTextFile, a failing path is still read by the inner host here. Only its
        // result is replaced by the injected error, and the other paths keep their real results.
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (failingReads.contains(paths[i]))
                results[i] = host::Error{"injected read failure: " + paths[i]};
        }
        co_return results;
    }
    host::QuitGuard& quitGuard() override { return m_inner.quitGuard(); }

private:
    host::HostServices& m_inner;
};

// A vault folder granted as the open panel grants it, the real host over it, a faulty host
// in front of that, and a store on the faulty host.
class StoreTest : public ::testing::Test {
protected:
    // Grants the vault folder and its subfolders in the runtime's scope, as the open panel would,
    // so the host accepts paths under it.
    StoreTest() { runtime->scope.allowFolder(vault, host::Subfolders::Included); }
    // Settling here keeps any store coroutine from still running when the members it uses are
    // destroyed.
    ~StoreTest() override { settle(); }

    // Waits until every operation the store started has finished (so never while a test
    // holds one at a gate).
    void settle() {
        // Each round waits up to 50 ms for events and loops until the store reports no running
        // operations.
        while (store->runningOperations() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    void run(QCoro::Task<void> task) {
        // waitFor runs an event loop until the task completes. settle then also waits for store
        // operations that are still running afterwards.
        QCoro::waitFor(task);
        settle();
    }
    template <typename T> T run(QCoro::Task<T> task) {
        T result = QCoro::waitFor(task);
        settle();
        return result;
    }
    void openVault() { run(store->setVaultPath(vault)); }

    const store::VaultState& state() const { return store->state(); }
    QStringList names(const QList<store::FileEntry>& entries) const {
        QStringList list;
        for (const auto& entry : entries)
            list << entry.name;
        return list;
    }
    QStringList tabPaths() const {
        QStringList list;
        for (const auto& tab : state().tabs)
            list << tab.path;
        return list;
    }
    QList<store::GraphLink> links() const { return state().graphData.links; }

    TempDir dir;
    QString vault = dir.mkdir("vault");
    std::shared_ptr<host::HostRuntime> runtime =
        std::make_shared<host::HostRuntime>(Qt::CaseSensitive);
    host::HostBridge bridge{runtime, QStringLiteral("main"), std::make_shared<NoDialog>(),
                            [](const QUrl&) {}};
    FaultyHost host{bridge};
    // Receives each text that MemoryFavorites writes, so tests can see what the store saved. It
    // stays empty until the first write.
    std::optional<QString> writtenFavorites;
    std::unique_ptr<store::VaultStore> store = std::make_unique<store::VaultStore>(
        host, std::make_unique<MemoryFavorites>(std::nullopt, &writtenFavorites));
};

} // namespace zorel::testing

namespace zorel::store {
// Lets gtest print a link as "source -> target" in failure messages.
inline void PrintTo(const GraphLink& link, std::ostream* out) {
    *out << link.source.toStdString() << " -> " << link.target.toStdString();
}
} // namespace zorel::store
