#pragma once

#include "host/result.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zorel::host {

// Which window may call which host operation. Fixed when the host starts: `commands` are
// the operations that the host offers at all, `grants` what each window label may call.
class PermissionSet {
public:
    PermissionSet(QSet<QString> commands, QHash<QString, QSet<QString>> grants);

    // The permission set of this application: the main window may call exactly the
    // operations that the interface uses.
    static PermissionSet application();

    // Done, or the refusal text for a call of `command` from the window `windowLabel`.
    Status check(const QString& command, const QString& windowLabel) const;

private:
    QSet<QString> m_commands;
    QHash<QString, QSet<QString>> m_grants;
};

// The operation names of HostServices, as the permission set knows them.
namespace commands {
inline constexpr auto listDirectory = "listDirectory";
inline constexpr auto readTextFile = "readTextFile";
inline constexpr auto writeTextFile = "writeTextFile";
inline constexpr auto readFileBytes = "readFileBytes";
inline constexpr auto createDirectory = "createDirectory";
inline constexpr auto joinPath = "joinPath";
inline constexpr auto showOpenDialog = "showOpenDialog";
inline constexpr auto openUrl = "openUrl";
inline constexpr auto statFiles = "statFiles";
inline constexpr auto readTextFiles = "readTextFiles";
QStringList all();
} // namespace commands

inline constexpr auto mainWindowLabel = "main";

} // namespace zorel::host
