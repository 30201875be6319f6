#pragma once

#include "host/glob_pattern.h"
#include "host/result.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

namespace zorel::host {

// Whether a folder's grant reaches into its sub-folders.
enum class Subfolders { Excluded, Included };

// The paths that file operations may touch. It starts empty and grows when the user picks
// paths in a dialog or drops them on the window; nothing removes a grant. Two pattern sets,
// allowed and forbidden, each behind its own lock, so worker threads may check and grant
// concurrently.
class PathScope {
public:
    // Letter case is ignored only where the platform's file system ignores it.
    static Qt::CaseSensitivity platformCaseSensitivity();

    explicit PathScope(Qt::CaseSensitivity caseSensitivity = platformCaseSensitivity());

    void allowFolder(const QString& path, Subfolders subfolders);
    void allowFile(const QString& path);
    void forbid(const QString& pattern);

    // Whether `path` (absolute) may be touched: the path is resolved (every symbolic link on
    // it followed) and its full path judged.
    bool isAllowed(const QString& path) const;
    // Whether a path already resolved to its full path may be touched. An empty path, one
    // whose full path could not be told, never may.
    bool allowsResolved(const QString& canonicalPath) const;

    // The full check of a file operation's path argument: the path it names, or the
    // refusal text.
    Result<QString> check(const QString& pathArgument) const;

    // Called after each grant with the granted path.
    void setAllowedListener(std::function<void(const QString&)> listener);

    QStringList allowedPatterns() const;

private:
    void addAllowed(const QStringList& patterns);
    bool matchesAny(const QList<GlobPattern>& patterns, QMutex& lock, const QString& path) const;

    Qt::CaseSensitivity m_caseSensitivity;
    mutable QMutex m_allowedLock;
    mutable QMutex m_forbiddenLock;
    QList<GlobPattern> m_allowed;
    QList<GlobPattern> m_forbidden;
    std::function<void(const QString&)> m_allowedListener;
};

} // namespace zorel::host
