#pragma once

#include "host/quit_guard.h"
#include "host/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

namespace zorel::host {

// One entry of a folder listing. The type flags describe the entry itself: a symbolic
// link to a folder is a link, not a directory.
struct DirectoryEntry {
    QString name;
    bool isDirectory = false;
    bool isFile = false;
    bool isSymlink = false;

    bool operator==(const DirectoryEntry&) const = default;
};

struct DialogFilter {
    QString name;
    QStringList extensions; // without the leading dot
};

struct DialogOptions {
    bool directory = false; // pick folders instead of files
    bool multiple = false;  // allow several picks
    bool recursive = false; // a picked folder is granted with its whole tree
    QList<DialogFilter> filters;
};

// Options of a text write; the defaults create a missing file and replace its content.
struct WriteOptions {
    bool createNew = false; // fail when the file exists already
};

// What identifies one version of a file's content: any change of the content changes the
// change time, and a replacement changes the inode. Times are in nanoseconds.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const FileStamp&) const = default;
};

// A file's bytes with the stamp taken on the open file just before they were read.
struct StampedBytes {
    QByteArray bytes;
    FileStamp stamp;
};

// The host operations that the interface may call. Every call is checked against the
// calling window's permissions (and, for file operations, the path scope) and answers
// asynchronously with a value or an error text.
class HostServices {
public:
    virtual ~HostServices() = default;

    virtual QCoro::Task<Result<QList<DirectoryEntry>>> listDirectory(QString path) = 0;
    virtual QCoro::Task<Result<QByteArray>> readTextFile(QString path) = 0;
    virtual QCoro::Task<Status> writeTextFile(QString path, QByteArray bytes,
                                              WriteOptions options = {}) = 0;
    virtual QCoro::Task<Result<QByteArray>> readFileBytes(QString path) = 0;
    virtual QCoro::Task<Status> createDirectory(QString path) = 0;
    virtual QCoro::Task<Result<QString>> joinPath(QStringList paths) = 0;
    // The picked paths; an empty list when the user cancelled.
    virtual QCoro::Task<Result<QStringList>> showOpenDialog(DialogOptions options) = 0;
    virtual QCoro::Task<Status> openUrl(QString url) = 0;

    // Batched forms for the link graph, which looks at every note of the vault after each
    // save: one answer per path, in order, each checked like the single operations.
    virtual QCoro::Task<QList<Result<FileStamp>>> statFiles(QStringList paths) = 0;
    virtual QCoro::Task<QList<Result<StampedBytes>>> readTextFiles(QStringList paths) = 0;

    // The work that must finish before the application quits (the editor's pending saves).
    virtual QuitGuard& quitGuard() = 0;
};

} // namespace zorel::host
