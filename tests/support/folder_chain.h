#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zorel::testing {

// Makes `depth` nested folders named `name` inside `root`, deeper than a path may be long if
// asked, and leaves `leaf` (a file name) with `content` in the deepest. Works on folder
// descriptors, as no path reaches that deep.
inline bool makeFolderChain(const QString& root, int depth, const QByteArray& name,
                            const QByteArray& leaf = {}, const QByteArray& content = {}) {
    int folder = ::open(root.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; folder >= 0 && level < depth; ++level) {
        ::mkdirat(folder, name.constData(), 0755);
        const int next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
    }
    if (folder < 0)
        return false;
    if (!leaf.isEmpty()) {
        const int file = ::openat(folder, leaf.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file >= 0) {
            [[maybe_unused]] const ssize_t written =
                ::write(file, content.constData(), size_t(content.size()));
            ::close(file);
        }
    }
    ::close(folder);
    return true;
}

// Removes the files of the folder `folderFd` and answers the name of one sub-folder in it,
// or an empty name when none is left.
inline QByteArray removeFilesAndFindFolder(int folderFd) {
    DIR* dir = ::fdopendir(::dup(folderFd));
    if (!dir)
        return {};
    QByteArray folder;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat status {};
        if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            folder = entry->d_name;
            break;
        }
        ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(dir);
    return folder;
}

// Removes the folder `path` and everything in it, however deep (a temporary folder's own
// clean-up works on paths, which stop at the system's length limit). Holds one folder open
// at a time, climbing back through "..".
inline void removeFolderTree(const QString& path) {
    int folder = ::open(path.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<QByteArray> below;
    while (folder >= 0) {
        const QByteArray next = removeFilesAndFindFolder(folder);
        if (!next.isEmpty()) {
            const int child =
                ::openat(folder, next.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                break;
            ::close(folder);
            folder = child;
            below.push_back(next);
            continue;
        }
        if (below.empty())
            break;
        const int parent = ::openat(folder, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = parent;
        if (folder >= 0)
            ::unlinkat(folder, below.back().constData(), AT_REMOVEDIR);
        below.pop_back();
    }
    if (folder >= 0)
        ::close(folder);
    ::rmdir(path.toUtf8().constData());
}

} // namespace zorel::testing
