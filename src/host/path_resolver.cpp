#include "host/path_resolver.h"

#include "host/path_join.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>

namespace zorel::host {

namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int maxLinksInARow = 40;
constexpr size_t rememberedFolders = 64;
// How long a remembered folder is used without asking whether its path still leads to it.
constexpr qint64 trustedForMs = 1000;
// How many folders of a path one walk holds open: a deep path costs no more descriptors than a
// shallow one, where the system allows a process a few hundred (or a thousand) in all.
constexpr size_t openFoldersPerWalk = 16;

qint64 monotonicMs() {
    return QDeadlineTimer::current().deadline();
}

std::deque<QByteArray> componentsOf(const QByteArray& path) {
    std::deque<QByteArray> components;
    for (const QByteArray& part : path.split('/')) {
        if (!part.isEmpty() && part != ".")
            components.push_back(part);
    }
    return components;
}

bool isDotName(const QByteArray& name) {
    return name == "." || name == "..";
}

// The path's bytes without empty and "." components. Most paths have none and are taken as
// they are, which matters for deep ones.
QByteArray cleanNativePath(const QString& path) {
    const QByteArray bytes = path.toUtf8();
    const bool clean = !bytes.contains("//") && !bytes.contains("/./") && !bytes.endsWith("/.") &&
                       (bytes.size() <= 1 || !bytes.endsWith('/'));
    return clean ? bytes : rebuildPath(path).toUtf8();
}

// The folders a walk went through, from the root to where it stands. Only the last few stay
// open; one further up is closed and, when a ".." climbs back to it, opened again as the parent
// of the folder below it, which must be the very folder it was (a folder moved away meanwhile
// ends the walk), so that what is opened is still what the path named.
class FolderStack {
public:
    explicit FolderStack(std::shared_ptr<const OpenFolder> root) {
        m_levels.push_back({std::move(root), {}, {}});
    }

    const std::shared_ptr<const OpenFolder>& top() const { return m_levels.back().folder; }
    size_t depth() const { return m_levels.size() - 1; }

    void push(std::shared_ptr<const OpenFolder> folder) {
        m_levels.push_back({std::move(folder), {}, {}});
        if (m_levels.size() - m_firstOpen > openFoldersPerWalk)
            closeFirstOpen();
    }

    // Climbs to the parent of the top folder (the root is its own parent). Answers 0 or the
    // system's error code.
    int pop() {
        if (m_levels.size() == 1)
            return 0;
        if (const int error = reopenParentOfTop())
            return error;
        m_levels.pop_back();
        return 0;
    }

    // The folder that holds the top folder, open; the root for the root.
    int parentOfTop(std::shared_ptr<const OpenFolder>& parent) {
        if (m_levels.size() == 1) {
            parent = top();
            return 0;
        }
        const int error = reopenParentOfTop();
        parent = m_levels[m_levels.size() - 2].folder;
        return error;
    }

    void backToRoot() {
        m_levels.resize(1);
        m_firstOpen = 1;
    }

private:
    struct Level {
        std::shared_ptr<const OpenFolder> folder; // its descriptor is closed below m_firstOpen
        dev_t device;                             // for a closed level: the folder it was
        ino_t inode;
    };

    void closeFirstOpen() {
        Level& level = m_levels[m_firstOpen];
        struct stat status {};
        if (::fstat(level.folder->fd.get(), &status) != 0)
            return; // kept open: it could not be told again
        auto closed = std::make_shared<OpenFolder>();
        closed->name = level.folder->name;
        closed->canonicalPath = level.folder->canonicalPath;
        level = {std::move(closed), status.st_dev, status.st_ino};
        ++m_firstOpen;
    }

    int reopenParentOfTop() {
        const size_t parentIndex = m_levels.size() - 2;
        if (parentIndex == 0 || parentIndex >= m_firstOpen)
            return 0;
        Level& parent = m_levels[parentIndex];
        UniqueFd fd(::openat(top()->fd.get(), "..", folderOpenFlags()));
        if (!fd.valid())
            return errno;
        struct stat status {};
        if (::fstat(fd.get(), &status) != 0)
            return errno;
        if (status.st_dev != parent.device || status.st_ino != parent.inode)
            return ENOENT;
        auto reopened = std::make_shared<OpenFolder>();
        reopened->fd = std::move(fd);
        reopened->name = parent.folder->name;
        reopened->canonicalPath = parent.folder->canonicalPath;
        parent.folder = std::move(reopened);
        m_firstOpen = parentIndex;
        return 0;
    }

    std::vector<Level> m_levels;
    size_t m_firstOpen = 1; // the root, shared by every walk, is never closed
};

} // namespace

int folderOpenFlags() {
#if defined(O_PATH)
    return O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#elif defined(O_SEARCH)
    return O_SEARCH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
    return O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif
}

QString childPath(const QString& folder, const QByteArray& name) {
    return (folder == u"/" ? folder : folder + u'/') + QString::fromUtf8(name);
}

PathResolver::PathResolver() {
    auto root = std::make_shared<OpenFolder>();
    root->fd.reset(::open("/", folderOpenFlags()));
    root->canonicalPath = QStringLiteral("/");
    m_root = std::move(root);
}

ResolvedPath PathResolver::resolve(const QString& pathText, FinalLink finalLink) const {
    const QByteArray path = cleanNativePath(pathText);
    if (path.size() >= PATH_MAX || !path.startsWith('/')) {
        ResolvedPath tooLong;
        tooLong.error = path.startsWith('/') ? ENAMETOOLONG : ENOENT;
        tooLong.canonicalPath = pathText;
        return tooLong;
    }

    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray parent = slash > 0 ? path.left(slash) : QByteArray();
    const QByteArray name = path.mid(slash + 1);
    if (!parent.isEmpty() && !isDotName(name)) {
        if (std::shared_ptr<const OpenFolder> folder = recall(parent)) {
            ResolvedPath resolved;
            resolved.folder = folder;
            resolved.name = name;
            resolved.canonicalPath = childPath(folder->canonicalPath, name);
            if (::fstatat(folder->fd.get(), name.constData(), &resolved.status,
                          AT_SYMLINK_NOFOLLOW) == 0) {
                if (!(S_ISLNK(resolved.status.st_mode) && finalLink == FinalLink::Follow)) {
                    resolved.state = ResolvedPath::State::Existing;
                    return resolved;
                }
            } else if (errno == ENOENT) {
                resolved.state = ResolvedPath::State::Missing;
                return resolved;
            }
            // A link to follow, or an odd failure: the full walk tells.
        }
    }

    bool followedLinks = false;
    ResolvedPath resolved = walk(path, finalLink, followedLinks);
    if (!followedLinks && !parent.isEmpty() && resolved.folder &&
        resolved.state != ResolvedPath::State::Unresolvable)
        rememberNative(parent, resolved.folder);
    return resolved;
}

ResolvedPath PathResolver::walk(const QByteArray& path, FinalLink finalLink,
                                bool& followedLinks) const {
    FolderStack folders(m_root);
    std::deque<QByteArray> pending = componentsOf(path);
    int links = 0;

    // Where the walk stopped, and the names it did not reach.
    const auto unresolvable = [&](int error, const QByteArray& name) {
        ResolvedPath resolved;
        resolved.error = error;
        if (isDotName(name))
            return resolved; // stopped while climbing: no path for the scope either
        QString canonical = childPath(folders.top()->canonicalPath, name);
        for (const QByteArray& rest : pending) {
            if (isDotName(rest))
                return resolved; // no telling where it leads: no path for the scope
            canonical = childPath(canonical, rest);
        }
        resolved.canonicalPath = canonical;
        return resolved;
    };
    // Puts the link's target in front of the names still to walk.
    const auto followLink = [&](const OpenFolder& folder, const QByteArray& name) -> int {
        followedLinks = true;
        if (++links > maxLinksInARow)
            return ELOOP;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length =
            ::readlinkat(folder.fd.get(), name.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return errno;
        if (length == 0)
            return ENOENT;
        target.truncate(length);
        const std::deque<QByteArray> parts = componentsOf(target);
        pending.insert(pending.begin(), parts.begin(), parts.end());
        if (target.startsWith('/'))
            folders.backToRoot();
        return 0;
    };

    while (!pending.empty()) {
        const QByteArray name = std::move(pending.front());
        pending.pop_front();
        if (name == "..") {
            if (const int error = folders.pop(); error != 0)
                return unresolvable(error, name);
            continue;
        }
        const std::shared_ptr<const OpenFolder> folder = folders.top();

        if (!pending.empty()) {
            const int fd = ::openat(folder->fd.get(), name.constData(), folderOpenFlags());
            if (fd >= 0) {
                auto next = std::make_shared<OpenFolder>();
                next->fd.reset(fd);
                next->name = name;
                next->canonicalPath = childPath(folder->canonicalPath, name);
                folders.push(std::move(next));
                continue;
            }
            int error = errno;
            struct stat status {};
            if ((error == ENOTDIR || error == ELOOP) &&
                ::fstatat(folder->fd.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(status.st_mode)) {
                error = followLink(*folder, name);
                if (error == 0)
                    continue;
            }
            return unresolvable(error, name);
        }

        ResolvedPath resolved;
        if (::fstatat(folder->fd.get(), name.constData(), &resolved.status, AT_SYMLINK_NOFOLLOW) !=
            0) {
            const int error = errno;
            if (error != ENOENT)
                return unresolvable(error, name);
            resolved.state = ResolvedPath::State::Missing;
        } else if (S_ISLNK(resolved.status.st_mode) && finalLink == FinalLink::Follow) {
            if (const int error = followLink(*folder, name); error != 0)
                return unresolvable(error, name);
            continue;
        } else {
            resolved.state = ResolvedPath::State::Existing;
        }
        resolved.folder = folder;
        resolved.name = name;
        resolved.canonicalPath = childPath(folder->canonicalPath, name);
        return resolved;
    }

    // The names ran out on a folder itself ("/", or a link to "." or ".."): the entry is that
    // folder, as its parent holds it.
    ResolvedPath resolved;
    const std::shared_ptr<const OpenFolder> self = folders.top();
    if (const int error = folders.parentOfTop(resolved.folder); error != 0)
        return unresolvable(error, self->name);
    resolved.state = ResolvedPath::State::Existing;
    resolved.canonicalPath = self->canonicalPath;
    resolved.name = folders.depth() > 0 ? self->name : QByteArray(".");
    if (::fstat(self->fd.get(), &resolved.status) != 0)
        return unresolvable(errno, self->name);
    return resolved;
}

void PathResolver::remember(const QString& path, std::shared_ptr<const OpenFolder> folder) const {
    rememberNative(cleanNativePath(path), std::move(folder));
}

void PathResolver::rememberNative(const QByteArray& path,
                                  std::shared_ptr<const OpenFolder> folder) const {
    struct stat status {};
    if (::fstat(folder->fd.get(), &status) != 0)
        return;
    QMutexLocker locker(&m_lock);
    std::erase_if(m_remembered, [&](const Remembered& entry) { return entry.path == path; });
    m_remembered.insert(m_remembered.begin(), Remembered{path, std::move(folder), status.st_dev,
                                                         status.st_ino, monotonicMs()});
    if (m_remembered.size() > rememberedFolders)
        m_remembered.pop_back();
}

std::shared_ptr<const OpenFolder> PathResolver::recall(const QByteArray& path) const {
    Remembered found;
    {
        QMutexLocker locker(&m_lock);
        const auto entry = std::find_if(m_remembered.begin(), m_remembered.end(),
                                        [&](const Remembered& e) { return e.path == path; });
        if (entry == m_remembered.end())
            return nullptr;
        found = *entry;
        std::rotate(m_remembered.begin(), entry, entry + 1);
    }
    if (monotonicMs() - found.openedMs < trustedForMs)
        return found.folder;
    // The path must still lead to the folder: one look-up by the system, however deep.
    struct stat status {};
    if (::stat(path.constData(), &status) == 0 && status.st_dev == found.device &&
        status.st_ino == found.inode)
        return found.folder;
    QMutexLocker locker(&m_lock);
    std::erase_if(m_remembered, [&](const Remembered& e) { return e.path == path; });
    return nullptr;
}

} // namespace zorel::host
