#pragma once

#include "host/host_bridge.h"
#include "store/favorites_storage.h"
#include "store/vault_store.h"

#include <QString>

#include <memory>

namespace zorel::cli {

// A vault opened from the command line as the app opens one: the folder granted with its
// whole tree (as the open panel grants a picked vault), the real store over the real host,
// scanned and with its first graph.
class CliVault {
public:
    // Opens `folderArgument`; null with `error` set when the folder cannot be listed or the
    // store logged a failure while opening it.
    static std::unique_ptr<CliVault> open(const QString& folderArgument,
                                          std::unique_ptr<store::FavoritesStorage> favorites,
                                          QString& error);

    const store::VaultState& state() const { return m_store.state(); }

private:
    CliVault(std::shared_ptr<host::HostRuntime> runtime,
             std::unique_ptr<store::FavoritesStorage> favorites);

    std::shared_ptr<host::HostRuntime> m_runtime;
    host::HostBridge m_bridge;
    store::VaultStore m_store;
};

// The application's own favourites, read only, so that the tree shows the user's stars.
std::unique_ptr<store::FavoritesStorage> applicationFavorites();

// Writes "zorel-cli: " and the message on stderr; returns the failure status 1.
int fail(const QString& message);

} // namespace zorel::cli
