#pragma once

#include "host/unique_fd.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace zorel::host {

// A folder opened on the way along a path, with its name in its parent and the path it
// really has (every symbolic link on the way resolved).
struct OpenFolder {
    UniqueFd fd;
    QByteArray name;
    QString canonicalPath;
};

// Where a path leads.
struct ResolvedPath {
    enum class State {
        Existing,     // the entry exists: `folder`, `name` and `status` describe it
        Missing,      // its folder exists and the entry does not: it can be created there
        Unresolvable, // a folder on the way is missing, or the walk failed with `error`
    };
    State state = State::Unresolvable;
    std::shared_ptr<const OpenFolder> folder; // holds the entry (none when unresolvable)
    QByteArray name;                          // the entry's name in `folder`
    // The full path of the entry, links resolved: what the path scope judges. Empty when it
    // cannot be told (the walk stopped before names such as "..").
    QString canonicalPath;
    struct stat status {}; // the entry itself, for an existing entry
    int error = 0;         // the system's error code, for an unresolvable path
};

// Whether a symbolic link that is the last component of a path is followed.
enum class FinalLink { Follow, Keep };

// Resolves absolute paths one name at a time from the root, opening each folder without
// letting the system follow a symbolic link; links are read and followed here, at most 40
// in a row as the system does. The file operations then act on the opened folder, so what
// they touch is what the scope judged, whatever is renamed or swapped on the way meanwhile.
// A walk holds only the last few folders of a path open, so that a deep path does not run the
// process out of file descriptors.
//
// The folders a path ended in are remembered (a few dozen), so that the next entry of the
// same folder, or of a folder just listed, resolves from there instead of from the root:
// a scan of deep folders stays linear in their depth. A remembered folder is used for a
// second after it was opened (as a scan does not see a folder renamed while it runs
// either), and after that only while its path still leads to it. Safe to use from several
// threads at once.
class PathResolver {
public:
    PathResolver();

    ResolvedPath resolve(const QString& path, FinalLink finalLink) const;

    // Remembers that `path` (absolute, as the caller names it) leads to the opened folder.
    void remember(const QString& path, std::shared_ptr<const OpenFolder> folder) const;

private:
    struct Remembered {
        QByteArray path;
        std::shared_ptr<const OpenFolder> folder;
        dev_t device;
        ino_t inode;
        qint64 openedMs; // on the monotonic clock
    };

    ResolvedPath walk(const QByteArray& path, FinalLink finalLink, bool& followedLinks) const;
    std::shared_ptr<const OpenFolder> recall(const QByteArray& path) const;
    void rememberNative(const QByteArray& path, std::shared_ptr<const OpenFolder> folder) const;

    std::shared_ptr<const OpenFolder> m_root;
    mutable QMutex m_lock;
    mutable std::vector<Remembered> m_remembered; // most recently used first
};

// The flags that open a folder for walking and resolving names in it, never through a link.
int folderOpenFlags();

// The full path of the entry `name` in a folder whose full path is `folder`.
QString childPath(const QString& folder, const QByteArray& name);

} // namespace zorel::host
