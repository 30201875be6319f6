#pragma once

#include "host/file_system.h"
#include "host/path_scope.h"
#include "host/permission_set.h"

#include <QStandardPaths>
#include <QThreadPool>

namespace zorel::host {

// What every window's bridge shares while the host runs: the path scope, the file
// operations over it, the permission set and the worker threads that serve the calls.
class HostRuntime {
public:
    explicit HostRuntime(Qt::CaseSensitivity caseSensitivity =
                             PathScope::platformCaseSensitivity())
        : scope(caseSensitivity), files(scope, saveBackupFolder()),
          permissions(PermissionSet::application()) {}
    ~HostRuntime() { workers.waitForDone(); }

    PathScope scope;
    FileSystem files;
    PermissionSet permissions;
    QThreadPool workers;

    // Where copies of old texts go while notes in folders that take no new files are
    // written in place.
    static QString saveBackupFolder() {
        const QString data =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        return data.isEmpty() ? QString() : data + QStringLiteral("/save-backups");
    }
};

} // namespace zorel::host
