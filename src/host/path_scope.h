#pragma once

#include "host/glob_pattern.h"
#include "host/result.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

namespace zorel::host {

// The paths that file operations may touch. It starts empty and grows when the user picks
// paths in a dialog or drops them on the window; nothing removes a grant. Two pattern sets,
// allowed and forbidden, each behind its own lock, so worker threads may check and grant
// concurrently.
class PathScope {
public:
    // Letter case is ignored only where the platform's file system ignores it.
    static Qt::CaseSensitivity platformCaseSensitivity();

    explicit PathScope(Qt::CaseSensitivity caseSensitivity = platformCaseSensitivity());

    void allowFolder(const QString& path, bool recursive);
    void allowFile(const QString& path);
    void forbid(const QString& pattern);

    // Whether `path` (absolute) may be touched, after resolving a symbolic link and, for a
    // path that exists, its canonical form.
    bool isAllowed(const QString& path) const;

    // The full check of a file operation's path argument: the path it names, or the
    // refusal text.
    Result<QString> check(const QString& pathArgument) const;
    // check() of many path arguments; each folder's canonical form is resolved only once.
    QList<Result<QString>> checkAll(const QStringList& pathArguments) const;

    // Called after each grant with the granted path.
    void setAllowedListener(std::function<void(const QString&)> listener);

    QStringList allowedPatterns() const;

private:
    void addAllowed(const QStringList& patterns);
    bool isAllowedResolved(const QString& resolved) const;
    bool matchesAny(const QList<GlobPattern>& patterns, QMutex& lock, const QString& path) const;

    Qt::CaseSensitivity m_caseSensitivity;
    mutable QMutex m_allowedLock;
    mutable QMutex m_forbiddenLock;
    QList<GlobPattern> m_allowed;
    QList<GlobPattern> m_forbidden;
    std::function<void(const QString&)> m_allowedListener;
};

} // namespace zorel::host
