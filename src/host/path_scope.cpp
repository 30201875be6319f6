#include "host/path_scope.h"

#include "host/path_argument.h"
#include "host/path_join.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>

#include <sys/stat.h>

namespace zorel::host {

namespace {

// `path` with its longest existing leading part replaced by its canonical form, so that a
// path reached through a symbolic link matches in both forms.
QString canonicalVariant(const QString& path) {
    QString existing = path;
    QString rest;
    while (!existing.isEmpty() && existing != u"/") {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical + rest;
        const qsizetype slash = existing.lastIndexOf(u'/');
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    return path;
}

// The form of `path` that is matched against the patterns; empty when it cannot match.
QString resolveForMatching(QString path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        path = info.symLinkTarget();
        if (path.isEmpty())
            return {};
    }
    const QFileInfo target(path);
    if (target.exists()) {
        path = target.canonicalFilePath();
        if (path.isEmpty())
            return {};
    }
    return rebuildPath(path);
}

} // namespace

Qt::CaseSensitivity PathScope::platformCaseSensitivity() {
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

PathScope::PathScope(Qt::CaseSensitivity caseSensitivity) : m_caseSensitivity(caseSensitivity) {}

void PathScope::allowFolder(const QString& path, bool recursive) {
    const QString tail = recursive ? QStringLiteral("/**") : QStringLiteral("/*");
    QStringList patterns;
    for (const QString& form : {path, canonicalVariant(path)}) {
        const QString escaped = GlobPattern::escape(rebuildPath(form));
        patterns << escaped << escaped + tail;
    }
    addAllowed(patterns);
    if (m_allowedListener)
        m_allowedListener(path);
}

void PathScope::allowFile(const QString& path) {
    addAllowed({GlobPattern::escape(rebuildPath(path)),
                GlobPattern::escape(rebuildPath(canonicalVariant(path)))});
    if (m_allowedListener)
        m_allowedListener(path);
}

void PathScope::forbid(const QString& pattern) {
    QMutexLocker locker(&m_forbiddenLock);
    m_forbidden.append(GlobPattern(pattern));
}

void PathScope::addAllowed(const QStringList& patterns) {
    QMutexLocker locker(&m_allowedLock);
    for (const QString& pattern : patterns) {
        const bool known = std::any_of(m_allowed.cbegin(), m_allowed.cend(),
                                       [&](const GlobPattern& p) { return p.text() == pattern; });
        if (!known)
            m_allowed.append(GlobPattern(pattern));
    }
}

bool PathScope::matchesAny(const QList<GlobPattern>& patterns, QMutex& lock,
                           const QString& path) const {
    const bool absolute = path.startsWith(u'/');
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    QMutexLocker locker(&lock);
    return std::any_of(patterns.cbegin(), patterns.cend(), [&](const GlobPattern& pattern) {
        return pattern.matches(absolute, components, m_caseSensitivity);
    });
}

bool PathScope::isAllowed(const QString& path) const {
    return isAllowedResolved(resolveForMatching(path));
}

bool PathScope::isAllowedResolved(const QString& resolved) const {
    if (resolved.isEmpty())
        return false;
    if (matchesAny(m_forbidden, m_forbiddenLock, resolved))
        return false;
    return matchesAny(m_allowed, m_allowedLock, resolved);
}

Result<QString> PathScope::check(const QString& pathArgument) const {
    Result<QString> path = parsePathArgument(pathArgument);
    if (!path)
        return path;
    if (!isAllowed(path.value()))
        return Error{QStringLiteral("forbidden path: ") + path.value()};
    return path;
}

QList<Result<QString>> PathScope::checkAll(const QStringList& pathArguments) const {
    QHash<QString, QString> canonicalFolders;
    QList<Result<QString>> results;
    results.reserve(pathArguments.size());
    for (const QString& argument : pathArguments) {
        const Result<QString> parsed = parsePathArgument(argument);
        if (!parsed) {
            results << Error{parsed.error()};
            continue;
        }
        // An existing entry that is no link resolves to its folder's canonical form and its
        // own name; anything else takes the full check.
        const QString text = parsed.value();
        const qsizetype slash = text.lastIndexOf(u'/');
        const QString name = text.mid(slash + 1);
        struct stat status {};
        if (slash <= 0 || name.isEmpty() || name == u"." ||
            ::lstat(text.toUtf8().constData(), &status) != 0 || S_ISLNK(status.st_mode)) {
            results << check(argument);
            continue;
        }
        const QString folder = text.left(slash);
        auto canonical = canonicalFolders.find(folder);
        if (canonical == canonicalFolders.end())
            canonical = canonicalFolders.insert(folder, QFileInfo(folder).canonicalFilePath());
        if (canonical->isEmpty()) {
            results << check(argument);
            continue;
        }
        if (isAllowedResolved(rebuildPath(*canonical + u'/' + name)))
            results << Result<QString>(text);
        else
            results << Error{QStringLiteral("forbidden path: ") + text};
    }
    return results;
}

void PathScope::setAllowedListener(std::function<void(const QString&)> listener) {
    m_allowedListener = std::move(listener);
}

QStringList PathScope::allowedPatterns() const {
    QMutexLocker locker(&m_allowedLock);
    QStringList texts;
    for (const GlobPattern& pattern : m_allowed)
        texts << pattern.text();
    return texts;
}

} // namespace zorel::host
