#pragma once

#include "store/favorites_storage.h"
#include "store/link_target_cache.h"
#include "store/state_container.h"
#include "store/vault_state.h"

#include "host/host_services.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace zorel::store {

// A note that has just been written, handed to the graph recompute so that it is not read
// back from disk.
struct SavedNote {
    QString path;
    QString text;
};

// The single state container of the interface and its operations. Operations run on the
// GUI thread; those that call the host are coroutines that interleave at every host call,
// and nothing serialises or cancels them. Failures go to the diagnostic log and leave the
// state as it was; `saveFile`, `createFile` and `createFolder` also answer their caller, so
// that the editor can tell the user that a note was not saved and the sidebar's form why a
// name was not taken.
//
// The store must outlive the operations it has started (`runningOperations()` tells).
class VaultStore {
public:
    VaultStore(host::HostServices& host, std::unique_ptr<FavoritesStorage> favoritesStorage);
    ~VaultStore();
    VaultStore(const VaultStore&) = delete;
    VaultStore& operator=(const VaultStore&) = delete;

    const VaultState& state() const { return m_container.state(); }
    [[nodiscard]] Subscription subscribe(StateContainer::Subscriber subscriber) {
        return m_container.subscribe(std::move(subscriber));
    }
    void update(const VaultStatePatch& patch) { m_container.update(patch); }
    void update(const StateContainer::Updater& updater) { m_container.update(updater); }

    QString activeContent() const { return state().activeContent(); }

    QCoro::Task<void> setVaultPath(QString path);
    QCoro::Task<void> loadFiles();
    QCoro::Task<void> openFile(QString path);
    void closeTab(const QString& path);
    void setActiveTab(const QString& path);
    // Answers whether the note was written, with the host's error text when it was not.
    QCoro::Task<host::Status> saveFile(QString path, QString text);
    // Both answer whether they created (or, for a note, found) the entry, with the host's
    // error text when not, so that a form can keep the name and say why.
    QCoro::Task<host::Status> createFile(QString name,
                                         std::optional<QString> folder = std::nullopt);
    QCoro::Task<host::Status> createFolder(QString name,
                                           std::optional<QString> parent = std::nullopt);
    void toggleFavorite(const QString& path);
    QCoro::Task<void> loadGraphData(std::optional<SavedNote> justSaved = std::nullopt);
    void setSidebarOpen(bool open);
    void setViewMode(ViewMode mode);

    // How many started operations have not finished yet.
    int runningOperations() const { return m_running; }

private:
    // Counts an operation as running for as long as it lives.
    class RunningOperation {
    public:
        explicit RunningOperation(int& counter) : m_counter(counter) { ++m_counter; }
        ~RunningOperation() { --m_counter; }
        RunningOperation(const RunningOperation&) = delete;
        RunningOperation& operator=(const RunningOperation&) = delete;

    private:
        int& m_counter;
    };

    QCoro::Task<std::optional<QString>> readNote(QString path);
    struct DiskLinks;
    QCoro::Task<DiskLinks> readDiskLinks(QStringList paths);
    void writeFavorites(const QStringList& favorites);

    host::HostServices& m_host;
    std::unique_ptr<FavoritesStorage> m_favoritesStorage;
    StateContainer m_container;
    LinkTargetCache m_linkCache;
    int m_running = 0;

    // A scan or graph recompute stores its result only if no later-started one of its
    // kind has stored one already.
    quint64 m_scansStarted = 0;
    quint64 m_scanStored = 0;
    quint64 m_graphsStarted = 0;
    quint64 m_graphStored = 0;
};

} // namespace zorel::store
