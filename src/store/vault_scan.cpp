#include "store/vault_scan.h"

#include "store/note_names.h"

#include <QCollator>

#include <algorithm>

namespace zorel::store {

using host::Error;
using host::Result;

QCoro::Task<Result<QList<FileEntry>>> scanFolder(host::HostServices& host, QString folder,
                                                 QSet<QString> favorites) {
    auto listing = host.listDirectory(folder);
    Result<QList<host::DirectoryEntry>> listed = co_await listing;
    if (!listed)
        co_return Error{listed.error()};

    QList<FileEntry> entries;
    for (const host::DirectoryEntry& listedEntry : listed.value()) {
        if (listedEntry.name.isEmpty() || listedEntry.name.startsWith(u'.'))
            continue;
        const QStringList parts{folder, listedEntry.name};
        auto joining = host.joinPath(parts);
        Result<QString> joined = co_await joining;
        if (!joined)
            co_return Error{joined.error()};

        FileEntry entry;
        entry.name = listedEntry.name;
        entry.path = joined.value();
        if (listedEntry.isDirectory) {
            entry.is_dir = true;
            auto scanning = scanFolder(host, entry.path, favorites);
            Result<QList<FileEntry>> children = co_await scanning;
            if (!children)
                co_return children;
            entry.children = std::move(children).value();
        } else if (isNoteFileName(listedEntry.name) &&
                   (listedEntry.isFile || listedEntry.isSymlink)) {
            // A link is kept (it may name a note); a FIFO, socket or device is no note.
            entry.isFavorite = favorites.contains(entry.path);
        } else {
            continue;
        }
        entries.append(std::move(entry));
    }
    sortEntries(entries);
    co_return entries;
}

namespace {
// The default locale's collation at its default strength. The "C" locale collates by
// code point (so "Banana" before "apple"); a desktop user never chose that order, so it
// falls back to the neutral English order.
QCollator makeCollator() {
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return QCollator(locale);
}
} // namespace

void sortEntries(QList<FileEntry>& entries) {
    static thread_local const QCollator collator = makeCollator();
    std::stable_sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        if (a.is_dir != b.is_dir)
            return a.is_dir;
        return collator.compare(a.name, b.name) < 0;
    });
}

namespace {
void appendNotes(const QList<FileEntry>& level, QList<FileEntry>& notes) {
    for (const FileEntry& entry : level) {
        if (entry.is_dir)
            appendNotes(entry.children, notes);
        else
            notes.append(entry);
    }
}
} // namespace

QList<FileEntry> flattenNotes(const QList<FileEntry>& tree) {
    QList<FileEntry> notes;
    appendNotes(tree, notes);
    return notes;
}

} // namespace zorel::store
