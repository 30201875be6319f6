/*
 * Decides whether a window may call a host operation: the command must be offered at all and also
 * granted to the calling window's label.
 */
#include "host/permission_set.h"

namespace zorel::host {

QStringList commands::all() {
    // Must name the same operations as the constants in the commands namespace, since
    // application() offers and grants exactly this list.
    return {QString::fromLatin1(listDirectory),   QString::fromLatin1(readTextFile),
            QString::fromLatin1(writeTextFile),   QString::fromLatin1(readFileBytes),
            QString::fromLatin1(createDirectory), QString::fromLatin1(joinPath),
            QString::fromLatin1(showOpenDialog),  QString::fromLatin1(openUrl),
            QString::fromLatin1(statFiles),       QString::fromLatin1(readTextFiles)};
}

PermissionSet::PermissionSet(QSet<QString> commands, QHash<QString, QSet<QString>> grants)
    : m_commands(std::move(commands)), m_grants(std::move(grants)) {}

PermissionSet PermissionSet::application() {
    const QStringList all = commands::all();
    const QSet<QString> offered(all.cbegin(), all.cend());
    // Only the label "main" is granted anything; any other label finds an empty set, so its calls
    // are refused as not allowed by ACL.
    return PermissionSet(offered, {{QString::fromLatin1(mainWindowLabel), offered}});
}

Status PermissionSet::check(const QString& command, const QString& windowLabel) const {
    // An unknown command is reported before the window's grant is looked at.
    if (!m_commands.contains(command))
        return Error{QStringLiteral("Command ") + command + QStringLiteral(" not found")};
    if (!m_grants.value(windowLabel).contains(command))
        return Error{QStringLiteral("Command ") + command + QStringLiteral(" not allowed by ACL")};
    return Done{};
}

} // namespace zorel::host
