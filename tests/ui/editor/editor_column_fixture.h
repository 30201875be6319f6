#pragma once

#include "manual_timers.h"

#include "async/detach.h"
#include "editor/format/markdown_writer.h"
#include "editor/view/editor_view.h"
#include "host/host_bridge.h"
#include "host/host_runtime.h"
#include "store/vault_store.h"
#include "support/preset_dialog.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/editor_store_link.h"
#include "ui/editor/store_save.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <coroutine>
#include <gtest/gtest.h>
#include <vector>

namespace zorel::testing {

// The editor column over the real store, host and file system, on a clock the test moves.
// Writes go through the store's saveFile, and the test can make them fail or hold them.
class EditorColumnTest : public ::testing::Test {
protected:
    struct Write {
        QString path;
        QString text;
    };

    EditorColumnTest() {
        ui::theme::install(*qApp);
        runtime->scope.allowFolder(vault.path(), host::Subfolders::Included);
        store = std::make_unique<store::VaultStore>(bridge, std::make_unique<NoFavorites>());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new ui::EditorPane(&window);
        layout->addWidget(pane);
        link = new ui::EditorStoreLink(
            *pane, *store, [this](QString path, QString text) { return save(path, text); }, timers,
            bridge.quitGuard());
        window.resize(900, 700);
        window.show();
    }

    ~EditorColumnTest() override {
        holding = false;
        while (!m_held.empty())
            release();
        settle();
        // Before the window goes: hiding its buttons then puts hover labels in the window.
        delete pane;
    }

    QString note(const QString& name) const { return vault.path(name); }

    void openVault() {
        async::detach(store->setVaultPath(vault.path()));
        settle();
    }
    void open(const QString& name) {
        async::detach(store->openFile(note(name)));
        settle();
    }
    // Lets running store operations finish and deferred deletions happen.
    void settle() {
        ASSERT_TRUE(waitUntil([&] { return store->runningOperations() == 0; }));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Moves the clock to `ms` after the start, letting the writes it starts complete.
    void at(qint64 ms) {
        timers.advance(ms - timers.now());
        settle();
    }

    editor::view::EditorView* editor() const { return pane->editor(); }
    QString editorText() const { return editor::format::writeMarkdown(editor()->state().doc()); }
    void type(const QString& text) { QTest::keyClicks(editor(), text); }
    void release() {
        auto waiting = m_held.front();
        m_held.erase(m_held.begin());
        waiting.resume();
    }
    int held() const { return int(m_held.size()); }

    TempDir vault;
    std::shared_ptr<host::HostRuntime> runtime =
        std::make_shared<host::HostRuntime>(Qt::CaseSensitive);
    std::shared_ptr<PresetDialog> dialog = std::make_shared<PresetDialog>();
    host::HostBridge bridge{runtime, QStringLiteral("main"), dialog, [](const QUrl&) {}};
    std::unique_ptr<store::VaultStore> store;
    ManualTimers timers;
    QWidget window;
    ui::EditorPane* pane = nullptr;
    ui::EditorStoreLink* link = nullptr;

    QList<Write> writes;
    QSet<QString> failing; // writes to these fail with "disk full"
    bool holding = false;  // writes wait for `release` before they reach the store

private:
    class NoFavorites : public store::FavoritesStorage {
    public:
        std::optional<QString> read() const override { return std::nullopt; }
        void write(const QString&) override {}
    };

    struct Hold {
        EditorColumnTest& test;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { test.m_held.push_back(waiting); }
        void await_resume() const noexcept {}
    };

    QCoro::Task<host::Status> save(QString path, QString text) {
        writes.append({path, text});
        if (holding)
            co_await Hold{*this};
        if (failing.contains(path))
            co_return host::Error{QStringLiteral("disk full")};
        auto saving = ui::saveThrough(*store)(path, text);
        co_return co_await saving;
    }

    std::vector<std::coroutine_handle<>> m_held;
};

} // namespace zorel::testing
