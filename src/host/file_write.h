#pragma once

#include "host/host_services.h"
#include "host/path_resolver.h"

namespace zorel::host {

// Writes a file's whole new content to a resolved entry, the way that keeps the most of
// what was there:
// - by default into a temporary file in the same folder, renamed over the file once it is
//   complete on disk (with the folder synced after it), keeping the file's mode and owner;
// - in place when a rename would change more than the content: for a file with several
//   hard links, a file whose owner cannot be kept, or a folder where no file can be
//   created; a copy of the old text is then on disk before the file is touched, and the
//   old text is put back if the write fails;
// - never over a file that is marked read-only or that the user may not write.
class FileWriter {
public:
    // `backupFolder` takes the copies of old texts when a note's own folder cannot.
    FileWriter(unsigned fileCreationMask, QString backupFolder);

    // `path` is the path as the caller named it, for error texts.
    Status write(const QString& path, const ResolvedPath& entry, const QByteArray& bytes,
                 WriteOptions options) const;

private:
    Status createNew(const QString& path, const ResolvedPath& entry, const QByteArray& bytes) const;
    Status replace(const QString& path, const ResolvedPath& entry, const QByteArray& bytes) const;
    Status writeInPlace(const QString& path, const ResolvedPath& entry,
                        const QByteArray& bytes) const;

    // A synced copy of `bytes` beside the note or in the backup folder: where, or the
    // system's error code.
    struct Backup {
        UniqueFd folder;
        QByteArray name;
    };
    int keepCopy(int noteFolderFd, const QByteArray& noteName, const QByteArray& bytes,
                 Backup& backup) const;

    unsigned m_fileCreationMask;
    QString m_backupFolder;
};

} // namespace zorel::host
