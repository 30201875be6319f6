#pragma once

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
};

} // namespace zorel::host
