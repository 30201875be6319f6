/*
 * Turns user actions into patches of the state container, with host calls for listing, reading,
 * writing and creating run as coroutines that patch the state only after they resume. Opening a
 * vault first scans the tree, which fills allFiles, and then recomputes the link graph from
 * allFiles; opening, saving and creating notes also end in a graph recompute. Scans and recomputes
 * carry increasing tickets, so an older one that finishes late never overwrites a newer result.
 * Link targets read from disk are cached per file and checked against file stamps, and each
 * favourite toggle is written through to storage.
 */
#include "store/vault_store.h"

#include "store/favorites_codec.h"
#include "store/link_graph.h"
#include "store/note_names.h"
#include "store/note_text.h"
#include "store/store_log.h"
#include "store/vault_scan.h"
#include "store/wiki_links.h"

#include <exception>

namespace zorel::store {

using host::Done;
using host::Error;
using host::Result;
using host::Status;

namespace {

// Missing storage quietly gives no favourites. A stored value that does not decode is logged and
// also gives none, so a damaged value never stops startup.
QStringList readStoredFavorites(const FavoritesStorage& storage) {
    const std::optional<QString> stored = storage.read();
    if (!stored)
        return {};
    if (std::optional<QStringList> paths = decodeFavorites(*stored))
        return *paths;
    logFailure("favorites error:", QStringLiteral("the stored value is not a JSON array of "
                                                  "strings; starting with no favourites"));
    return {};
}

// Only the favourites carry over between runs; every other field starts at its default, with no
// vault and no tabs.
VaultState initialState(const FavoritesStorage& storage) {
    VaultState state;
    state.favorites = readStoredFavorites(storage);
    return state;
}

bool hasTab(const QList<Tab>& tabs, const QString& path) {
    return std::any_of(tabs.cbegin(), tabs.cend(),
                       [&](const Tab& tab) { return tab.path == path; });
}

} // namespace

// m_container is built from *m_favoritesStorage, so it relies on being initialized after that
// member, which follows declaration order.
VaultStore::VaultStore(host::HostServices& host, std::unique_ptr<FavoritesStorage> favoritesStorage)
    : m_host(host), m_favoritesStorage(std::move(favoritesStorage)),
      m_container(initialState(*m_favoritesStorage)) {}

VaultStore::~VaultStore() = default;

QCoro::Task<void> VaultStore::setVaultPath(QString path) {
    RunningOperation running(m_running);
    VaultStatePatch patch;
    patch.vaultPath = std::optional<QString>(path);
    update(patch);
    // The scan must finish first: the graph is built from allFiles, and only the scan fills
    // allFiles.
    auto scanning = loadFiles();
    co_await scanning;
    auto graphing = loadGraphData();
    co_await graphing;
}

QCoro::Task<void> VaultStore::loadFiles() {
    RunningOperation running(m_running);
    const std::optional<QString> vault = state().vaultPath;
    if (!vault)
        co_return;
    const QStringList favorites = state().favorites;
    // Tickets number scans in start order. Example: scans 3 and 4 overlap, and 4 stores first,
    // setting m_scanStored to 4; when 3 finishes, 3 < 4, so its tree is dropped.
    const quint64 ticket = ++m_scansStarted;

    auto scanning = scanFolder(m_host, *vault, QSet<QString>(favorites.cbegin(), favorites.cend()));
    Result<QList<FileEntry>> tree = co_await scanning;
    // A failed scan keeps the previous tree and leaves m_scanStored unchanged.
    if (!tree) {
        logFailure("loadFiles error:", tree.error());
        co_return;
    }
    if (ticket < m_scanStored)
        co_return; // a scan started later has stored its tree already
    m_scanStored = ticket;
    VaultStatePatch patch;
    // Flattened before the tree is moved into the patch.
    patch.allFiles = flattenNotes(tree.value());
    patch.files = std::move(tree).value();
    update(patch);
}

// Any read failure gives none. Bytes that are not valid UTF-8 still give text, with replacement
// characters.
QCoro::Task<std::optional<QString>> VaultStore::readNote(QString path) {
    auto reading = m_host.readTextFile(path);
    Result<QByteArray> bytes = co_await reading;
    if (!bytes)
        co_return std::nullopt;
    co_return decodeNoteText(bytes.value());
}

QCoro::Task<void> VaultStore::openFile(QString path) {
    RunningOperation running(m_running);
    QString text;
    // Text already held for the path is used without reading the file, so the held text wins over
    // what is on disk.
    const auto cached = state().tabContents.constFind(path);
    if (cached != state().tabContents.cend()) {
        text = *cached;
    } else {
        // An unreadable note opens empty; opening alone never writes it.
        auto reading = readNote(path);
        text = (co_await reading).value_or(QString());
    }

    const QString label = noteLabel(path);
    // The updater sees the state as it is after the read, not the state from before the await.
    update([&](const VaultState& current) -> std::optional<VaultStatePatch> {
        VaultStatePatch patch;
        QList<Tab> tabs = current.tabs;
        // Decided now, not before the read: two overlapping opens of one note leave one tab.
        if (!hasTab(tabs, path))
            tabs.append({path, label});
        QHash<QString, QString> contents = current.tabContents;
        contents.insert(path, text);
        patch.tabs = tabs;
        patch.tabContents = contents;
        patch.activeTab = std::optional<QString>(path);
        patch.viewMode = ViewMode::Editor;
        return patch;
    });

    // The recompute lets the opened note's held text supply its links.
    auto graphing = loadGraphData();
    co_await graphing;
}

void VaultStore::closeTab(const QString& path) {
    const VaultState& current = state();
    // Index of the closed tab before removal; equals the tab count when no tab has that path.
    const qsizetype position = std::find_if(current.tabs.cbegin(), current.tabs.cend(),
                                            [&](const Tab& tab) { return tab.path == path; }) -
                               current.tabs.cbegin();
    QList<Tab> remaining = current.tabs;
    remaining.removeIf([&](const Tab& tab) { return tab.path == path; });

    std::optional<QString> active = current.activeTab;
    // Only closing the active tab moves the focus, to the tab before it, or to the new first tab
    // when the first was closed. Example: tabs a, b, c with b active; closing b (position 1)
    // activates a, and closing a (position 0) activates b.
    if (active == path) {
        active.reset();
        if (!remaining.isEmpty())
            active =
                remaining.at(std::min(std::max<qsizetype>(0, position - 1), remaining.size() - 1))
                    .path;
    }
    // The text is dropped as well, so a later open reads the file again.
    QHash<QString, QString> contents = current.tabContents;
    contents.remove(path);

    VaultStatePatch patch;
    patch.tabs = remaining;
    patch.activeTab = active;
    patch.tabContents = contents;
    update(patch);
}

void VaultStore::setActiveTab(const QString& path) {
    VaultStatePatch patch;
    patch.activeTab = std::optional<QString>(path);
    patch.viewMode = ViewMode::Editor;
    update(patch);
}

QCoro::Task<Status> VaultStore::saveFile(QString path, QString text) {
    RunningOperation running(m_running);
    const QByteArray bytes = encodeNoteText(text);
    auto writing = m_host.writeTextFile(path, bytes, {});
    const Status written = co_await writing;
    // A failed write leaves the state and the graph as they were and returns the host's error.
    if (!written) {
        logFailure("saveFile error:", written.error());
        co_return written;
    }
    // Recorded even when the tab was closed meanwhile: a later open then shows this text.
    update([&](const VaultState& current) -> std::optional<VaultStatePatch> {
        QHash<QString, QString> contents = current.tabContents;
        contents.insert(path, text);
        VaultStatePatch patch;
        patch.tabContents = contents;
        return patch;
    });
    // The written text is passed on, so this note's links come from exactly what reached disk
    // rather than from tab text edited since.
    auto graphing = loadGraphData(SavedNote{path, text});
    co_await graphing;
    co_return written;
}

QCoro::Task<Status> VaultStore::createFile(QString name, std::optional<QString> folder) {
    RunningOperation running(m_running);
    // An explicit folder wins; otherwise the vault root; with neither, nothing is created and the
    // result is still Done.
    const std::optional<QString> target = folder ? folder : state().vaultPath;
    if (!target)
        co_return Done{};
    // "Ideas" becomes "Ideas.md" with the heading "# Ideas"; "Ideas.md" stays as it is and gets
    // the same heading.
    const QString fileName = isNoteFileName(name) ? name : name + QStringLiteral(".md");
    const QStringList parts{*target, fileName};
    auto joining = m_host.joinPath(parts);
    const Result<QString> joined = co_await joining;
    if (!joined) {
        logFailure("createFile error:", joined.error());
        co_return Error{joined.error()};
    }
    const QString path = joined.value();

    // Created exclusively, so an existing note is never replaced by the heading text, and
    // no other writer can slip in between a check and the write.
    const QByteArray initialText =
        encodeNoteText(QStringLiteral("# ") + withoutNoteSuffix(name) + QStringLiteral("\n\n"));
    host::WriteOptions exclusive;
    exclusive.createNew = true;
    auto writing = m_host.writeTextFile(path, initialText, exclusive);
    const Status written = co_await writing;
    // When the exclusive create fails but the file can be read, the note is taken to exist and
    // carries on to be opened; only an unreadable file reports the write error.
    if (!written) {
        // A note that exists already is opened as it is.
        auto probing = m_host.readTextFile(path);
        const Result<QByteArray> existing = co_await probing;
        if (!existing) {
            logFailure("createFile error:", written.error());
            co_return written;
        }
    }

    // The rescan puts the new note into allFiles before openFile, so the graph recompute inside
    // openFile includes it.
    auto scanning = loadFiles();
    co_await scanning;
    auto opening = openFile(path);
    co_await opening;
    co_return Done{};
}

QCoro::Task<Status> VaultStore::createFolder(QString name, std::optional<QString> parent) {
    RunningOperation running(m_running);
    // Same fallback as createFile: the given parent, else the vault root, else nothing and Done.
    const std::optional<QString> base = parent ? parent : state().vaultPath;
    if (!base)
        co_return Done{};
    const QStringList parts{*base, name};
    auto joining = m_host.joinPath(parts);
    const Result<QString> joined = co_await joining;
    if (!joined) {
        logFailure("createFolder error:", joined.error());
        co_return Error{joined.error()};
    }
    const QString path = joined.value();
    auto creating = m_host.createDirectory(path);
    const Status created = co_await creating;
    if (!created) {
        logFailure("createFolder error:", created.error());
        co_return created;
    }
    auto scanning = loadFiles();
    co_await scanning;
    // Unlike a new note, the new folder is not opened; the result is the create status.
    co_return created;
}

void VaultStore::toggleFavorite(const QString& path) {
    QStringList favorites = state().favorites;
    // removeAll drops every copy of the path; appending keeps the list in starring order.
    if (favorites.contains(path))
        favorites.removeAll(path);
    else
        favorites.append(path);
    VaultStatePatch patch;
    patch.favorites = favorites;
    update(patch);
    // Storage is written after the state update and holds the whole list each time.
    m_favoritesStorage->write(encodeFavorites(favorites));
    // A rescan is needed because each entry's isFavorite is a snapshot taken during the scan.
    loadFiles(); // not awaited: the stars change when the scan completes
}

// The link targets of notes taken from their files: from the cache where the file is
// still the version the cache saw, else from one batched read.
struct VaultStore::DiskLinks {
    // Notes missing here were either not asked for or could not be stat'ed or read.
    QHash<QString, QStringList> targets; // notes whose file was read or validated
};

QCoro::Task<VaultStore::DiskLinks> VaultStore::readDiskLinks(QStringList paths) {
    DiskLinks disk;
    // The clock is read before any stat or read, so a file changed during the batch counts as too
    // recent to cache.
    const qint64 readStart = LinkTargetCache::nowNs();

    QStringList known;
    for (const QString& path : paths) {
        // Only paths the cache already holds are stat'ed; the rest go straight to the read.
        if (m_linkCache.contains(path))
            known << path;
    }
    if (!known.isEmpty()) {
        auto stamping = m_host.statFiles(known);
        const QList<Result<host::FileStamp>> stamps = co_await stamping;
        // Stamps are paired with paths by position. A failed stat skips the path, which then falls
        // through to the read.
        for (qsizetype i = 0; i < known.size() && i < stamps.size(); ++i) {
            if (!stamps[i])
                continue;
            // A stamp that differs from the cached one misses, and the file is read again.
            if (std::optional<QStringList> cached = m_linkCache.lookup(known[i], stamps[i].value()))
                disk.targets.insert(known[i], *cached);
        }
    }

    QStringList unread;
    for (const QString& path : paths) {
        if (!disk.targets.contains(path))
            unread << path;
    }
    // When every path was validated from the cache, no read call is made.
    if (unread.isEmpty())
        co_return disk;
    auto reading = m_host.readTextFiles(unread);
    const QList<Result<host::StampedBytes>> read = co_await reading;
    for (qsizetype i = 0; i < unread.size() && i < read.size(); ++i) {
        if (!read[i])
            continue; // unreadable: no links this time, and nothing to log
        const QStringList targets = extractWikiLinkTargets(decodeNoteText(read[i].value().bytes));
        // The cache may refuse a file changed too close to readStart, but the targets are still
        // used for this recompute.
        m_linkCache.store(unread[i], read[i].value().stamp, targets, readStart);
        disk.targets.insert(unread[i], targets);
    }
    co_return disk;
}

QCoro::Task<void> VaultStore::loadGraphData(std::optional<SavedNote> justSaved) {
    RunningOperation running(m_running);
    const QList<FileEntry> notes = state().allFiles;
    // With no notes, nothing is recomputed and the old graph stays.
    if (notes.isEmpty())
        co_return;
    const quint64 ticket = ++m_graphsStarted;
    const auto isJustSaved = [&](const QString& path) {
        return justSaved && justSaved->path == path;
    };
    try {
        // Every note that needs its file is read up front in one batch, so a recompute
        // costs two host calls however large the vault is.
        QStringList needFile;
        for (const FileEntry& note : notes) {
            // A note needs its file only when it is not the one just saved and has no non-empty
            // held text.
            if (!isJustSaved(note.path) && state().tabContents.value(note.path).isEmpty())
                needFile << note.path;
        }
        // askedDisk later separates a note whose read failed from one whose held text was emptied
        // during the reads.
        const QSet<QString> askedDisk(needFile.cbegin(), needFile.cend());
        auto readingDisk = readDiskLinks(needFile);
        const DiskLinks disk = co_await readingDisk;

        // Nodes follow allFiles as taken at the start, even if a scan replaced the list meanwhile.
        LinkGraphBuilder graph(notes);
        for (const FileEntry& note : notes) {
            if (isJustSaved(note.path)) {
                graph.addLinks(note.path, extractWikiLinkTargets(justSaved->text));
                continue;
            }
            // The tab text as it is now, after the reads: an edit that landed meanwhile counts.
            const QString tabText = state().tabContents.value(note.path);
            if (!tabText.isEmpty()) {
                graph.addLinks(note.path, extractWikiLinkTargets(tabText));
            } else if (const auto found = disk.targets.constFind(note.path);
                       found != disk.targets.cend()) {
                graph.addLinks(note.path, *found);
            } else if (!askedDisk.contains(note.path)) {
                // Its tab text was emptied while the files were read.
                auto reading = readNote(note.path);
                // This extra read happens one note at a time, only for notes whose text vanished
                // meanwhile.
                if (const std::optional<QString> text = co_await reading)
                    graph.addLinks(note.path, extractWikiLinkTargets(*text));
            }
            // Otherwise the note could not be read: it keeps its node, without links.
        }
        // Same ticket rule as scans: a recompute finishing after a later-started one has stored
        // its graph discards its own.
        if (ticket < m_graphStored)
            co_return; // a recompute started later has stored its graph already
        m_graphStored = ticket;
        VaultStatePatch patch;
        patch.graphData = graph.take();
        update(patch);
    } catch (const std::exception& error) {
        logFailure("Graph error:", QString::fromLocal8Bit(error.what()));
    }
}

void VaultStore::setSidebarOpen(bool open) {
    VaultStatePatch patch;
    patch.isSidebarOpen = open;
    update(patch);
}

void VaultStore::setViewMode(ViewMode mode) {
    VaultStatePatch patch;
    patch.viewMode = mode;
    update(patch);
    // Switching to the graph view starts a fresh recompute; switching to the editor does not.
    if (mode == ViewMode::Graph)
        loadGraphData(); // not awaited
}

} // namespace zorel::store
