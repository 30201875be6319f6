#pragma once

#include "host/host_services.h"
#include "host/path_scope.h"

namespace zorel::host {

// The file operations of the host, each checked against the path scope before it touches
// the file system. They block; the bridge runs them on worker threads.
class FileSystem {
public:
    explicit FileSystem(const PathScope& scope);

    Result<QList<DirectoryEntry>> listDirectory(const QString& path) const;
    Result<QByteArray> readFile(const QString& path) const;
    // The bytes with the stamp of the open file taken before reading them.
    Result<StampedBytes> readStampedFile(const QString& path) const;
    Result<FileStamp> statFile(const QString& path) const;
    // The same for many paths at once, one answer per path in order.
    QList<Result<StampedBytes>> readStampedFiles(const QStringList& paths) const;
    QList<Result<FileStamp>> statFiles(const QStringList& paths) const;
    // Replaces the file's content atomically (a temporary file renamed over it), or with
    // `createNew` creates the file and fails when it exists. Missing folders are not created.
    Status writeTextFile(const QString& path, const QByteArray& bytes,
                         WriteOptions options = {}) const;
    Status createDirectory(const QString& path) const;

private:
    // The operations on a path that has passed the scope check.
    Result<StampedBytes> readChecked(const QString& path) const;
    Result<FileStamp> statChecked(const QString& path) const;

    const PathScope& m_scope;
    unsigned m_fileCreationMask;
};

} // namespace zorel::host
