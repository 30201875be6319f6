#pragma once

#include "host/host_bridge.h"
#include "store/vault_store.h"
#include "support/preset_dialog.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "ui/theme/theme.h"
#include "ui/workspace/workspace.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace zorel::testing {

// Favourites kept in memory, so tests never touch the user's settings.
class MemoryFavorites : public store::FavoritesStorage {
public:
    std::optional<QString> value;
    std::optional<QString> read() const override { return value; }
    void write(const QString& text) override { value = text; }
};

// The real workspace in a window, over the real host on a temporary vault folder. The
// open panel answers with the vault folder.
class WorkspaceFixture : public ::testing::Test {
protected:
    WorkspaceFixture() {
        ui::theme::install(*qApp);
        dialog->picks = {vault.path()};
        auto favorites = std::make_unique<MemoryFavorites>();
        favoritesStorage = favorites.get();
        store = std::make_unique<store::VaultStore>(bridge, std::move(favorites));
        workspace = new ui::Workspace(*store, bridge, &window);
        window.setCentralWidget(workspace);
        window.resize(1000, 700);
        window.show();
    }

    ~WorkspaceFixture() override {
        waitUntil([&] { return store->runningOperations() == 0; });
        delete workspace;
    }

    void openVault() {
        workspace->openVault();
        ASSERT_TRUE(waitUntil([&] { return store->state().vaultPath.has_value(); }));
        settle();
    }

    // Lets running store operations finish.
    void settle() {
        ASSERT_TRUE(waitUntil([&] { return store->runningOperations() == 0; }));
        QCoreApplication::processEvents();
    }

    TempDir vault;
    std::shared_ptr<host::HostRuntime> runtime =
        std::make_shared<host::HostRuntime>(Qt::CaseSensitive);
    std::shared_ptr<PresetDialog> dialog = std::make_shared<PresetDialog>();
    host::HostBridge bridge{runtime, QStringLiteral("main"), dialog, [](const QUrl&) {}};
    MemoryFavorites* favoritesStorage = nullptr;
    std::unique_ptr<store::VaultStore> store;
    QMainWindow window;
    ui::Workspace* workspace = nullptr;
};

} // namespace zorel::testing
