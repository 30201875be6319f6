#pragma once

#include "host/file_write.h"
#include "host/host_services.h"
#include "host/path_resolver.h"
#include "host/path_scope.h"

#include <chrono>

namespace zorel::host {

// The file operations of the host, each checked against the path scope before it touches
// the file system. A path is resolved once, every symbolic link on it followed by the
// resolver, and the operation then works on the folder that was judged, never on the name
// again. Only regular files are read or written. They block; the bridge runs them on worker
// threads.
class FileSystem {
public:
    // `backupFolder` takes copies of old texts while notes are written in place, when a
    // note's own folder cannot (see FileWriter).
    explicit FileSystem(const PathScope& scope, QString backupFolder = {});

    Result<QList<DirectoryEntry>> listDirectory(const QString& path) const;
    Result<QByteArray> readFile(const QString& path) const;
    // The bytes with the stamp of the open file taken before reading them.
    Result<StampedBytes> readStampedFile(const QString& path) const;
    Result<FileStamp> statFile(const QString& path) const;
    // The same for many paths at once, one answer per path in order.
    QList<Result<StampedBytes>> readStampedFiles(const QStringList& paths) const;
    QList<Result<FileStamp>> statFiles(const QStringList& paths) const;
    // Replaces the file's content (see FileWriter), or with `createNew` creates the file and
    // fails when it exists. Missing folders are not created.
    Status writeTextFile(const QString& path, const QByteArray& bytes,
                         WriteOptions options = {}) const;
    Status createDirectory(const QString& path) const;

    // Removes what interrupted saves left in `folder` and below: their temporary files,
    // once older than `minimumAge`. Returns how many went.
    Result<int> removeStaleTemporaryFiles(const QString& folder,
                                          std::chrono::seconds minimumAge) const;

private:
    // A path argument that passed the scope check, with where it leads.
    struct Located {
        QString path; // as the caller named it (a "file:" URL converted), for error texts
        ResolvedPath entry;
    };
    Result<Located> locate(const QString& pathArgument, FinalLink finalLink) const;

    const PathScope& m_scope;
    PathResolver m_resolver;
    FileWriter m_writer;
};

} // namespace zorel::host
