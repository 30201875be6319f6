/*
 * Turns grants into glob patterns and judges paths against them. A grant escapes both the path as
 * given and its canonical variant, and adds each pattern text once. A forbid adds its pattern as
 * written. A check parses the argument, resolves it with every symbolic link followed, and matches
 * the components of the resolved full path against the forbidden list, then the allowed one, each
 * read under its own lock. A path that matches nothing is refused.
 */
#include "host/path_scope.h"

#include "host/path_argument.h"
#include "host/path_join.h"
#include "host/path_resolver.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringTokenizer>

namespace zorel::host {

namespace {

// `path` with its longest existing leading part replaced by its canonical form, so that a
// path reached through a symbolic link matches in both forms.
QString canonicalVariant(const QString& path) {
    // Strips trailing components until what is left exists. For "/a/b/c", where "/a/b" is a link
    // to "/x/y" and "c" does not exist, the first try fails, rest becomes "/c", then "/a/b"
    // resolves, giving "/x/y/c". When nothing exists down to the root, the path comes back
    // unchanged.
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

} // namespace

// Chosen at build time: macOS and Windows answer case-insensitive, every other platform
// case-sensitive.
Qt::CaseSensitivity PathScope::platformCaseSensitivity() {
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

PathScope::PathScope(Qt::CaseSensitivity caseSensitivity) : m_caseSensitivity(caseSensitivity) {}

void PathScope::allowFolder(const QString& path, Subfolders subfolders) {
    const QString tail =
        subfolders == Subfolders::Included ? QStringLiteral("/**") : QStringLiteral("/*");
    QStringList patterns;
    for (const QString& form : {path, canonicalVariant(path)}) {
        const QString escaped = GlobPattern::escape(rebuildPath(form));
        patterns << escaped << escaped + tail;
    }
    addAllowed(patterns);
    // The listener gets the path as the caller gave it, not its canonical form, and is called
    // after the allowed lock is released.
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
        // Compared by text, so when a path is already canonical its two forms yield the same
        // patterns and each is stored once; granting the same path again adds nothing.
        const bool known = std::any_of(m_allowed.cbegin(), m_allowed.cend(),
                                       [&](const GlobPattern& p) { return p.text() == pattern; });
        if (!known)
            m_allowed.append(GlobPattern(pattern));
    }
}

bool PathScope::matchesAny(const QList<GlobPattern>& patterns, QMutex& lock,
                           const QString& path) const {
    const bool absolute = path.startsWith(u'/');
    QMutexLocker locker(&lock);
    // An empty list answers false before any splitting; components skip empty parts, so "/a//b/"
    // is judged as the components a and b.
    if (patterns.isEmpty())
        return false;
    QList<QStringView> components;
    components.reserve(path.count(u'/'));
    for (const QStringView component : QStringTokenizer(path, u'/', Qt::SkipEmptyParts))
        components.append(component);
    return std::any_of(patterns.cbegin(), patterns.cend(), [&](const GlobPattern& pattern) {
        return pattern.matches(absolute, components, m_caseSensitivity);
    });
}

bool PathScope::isAllowed(const QString& path) const {
    // A resolver made for this call, so no folder remembered by another resolver is reused.
    return allowsResolved(PathResolver().resolve(path, FinalLink::Follow).canonicalPath);
}

bool PathScope::allowsResolved(const QString& canonicalPath) const {
    if (canonicalPath.isEmpty())
        return false;
    // The components are taken without empty and "." ones, so the path needs no rebuilding.
    if (matchesAny(m_forbidden, m_forbiddenLock, canonicalPath))
        return false;
    // Reached only when no forbidden pattern matched, so a forbid outweighs any grant covering the
    // same path.
    return matchesAny(m_allowed, m_allowedLock, canonicalPath);
}

Result<QString> PathScope::check(const QString& pathArgument) const {
    Result<QString> path = parsePathArgument(pathArgument);
    if (!path)
        return path;
    // The refusal names the parsed path, not the raw argument.
    if (!isAllowed(path.value()))
        return Error{QStringLiteral("forbidden path: ") + path.value()};
    return path;
}

void PathScope::setAllowedListener(std::function<void(const QString&)> listener) {
    m_allowedListener = std::move(listener);
}

QStringList PathScope::allowedPatterns() const {
    // Copies of the texts are returned, so the caller reads them without holding the lock.
    QMutexLocker locker(&m_allowedLock);
    QStringList texts;
    for (const GlobPattern& pattern : m_allowed)
        texts << pattern.text();
    return texts;
}

} // namespace zorel::host
