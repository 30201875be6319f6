#include "host/file_write.h"

#include "host/save_files.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorel::host {

namespace {

constexpr char openFailure[] = "failed to open file at path: ";
constexpr char writeFailure[] = "failed to write bytes to file at path: ";

Error failure(const char* what, const QString& path, int code) {
    return Error{QString::fromLatin1(what) + path + QStringLiteral(" with error: ") +
                 QString::fromLocal8Bit(std::strerror(code)) +
                 QStringLiteral(" (os error %1)").arg(code)};
}

Error notRegularFile(const char* what, const QString& path) {
    return Error{QString::fromLatin1(what) + path +
                 QStringLiteral(" with error: not a regular file")};
}

// Writes all of `bytes` from `offset` on; false with errno set on failure.
bool writeAll(int fd, const QByteArray& bytes, off_t offset = 0) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(left), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        offset += written;
        left -= written;
    }
    return true;
}

bool readAll(int fd, QByteArray& bytes) {
    char buffer[64 * 1024];
    for (off_t offset = 0;;) {
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, offset);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (count == 0)
            return true;
        bytes.append(buffer, count);
        offset += count;
    }
}

// Waits until what was written to the file is on the disk itself.
bool syncFile(int fd) {
#ifdef F_FULLFSYNC
    if (::fcntl(fd, F_FULLFSYNC) == 0)
        return true;
#endif
    return ::fsync(fd) == 0;
}

// Makes a folder's entries (a new or renamed name) survive a power cut.
void syncFolder(int folderFd) {
    const UniqueFd readable(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.valid())
        syncFile(readable.get());
}

// Writes all of `bytes` to `fd` from the start, cuts the file there and syncs it.
bool writeWhole(int fd, const QByteArray& bytes) {
    return writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && syncFile(fd);
}

UniqueFd createFile(int folderFd, const QByteArray& name, mode_t mode) {
    return UniqueFd(::openat(folderFd, name.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

// A new file under a fresh temporary name in the folder.
UniqueFd createTemporary(int folderFd, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = newTemporaryName();
        UniqueFd fd = createFile(folderFd, name, 0600);
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    return UniqueFd();
}

// Why the user may not write the entry: it is marked read-only (no write permission for
// anyone, which even an administrator's saves respect) or the system refuses the user.
int writeRefusal(const ResolvedPath& entry) {
    if ((entry.status.st_mode & 0222) == 0)
        return EACCES;
    if (::faccessat(entry.folder->fd.get(), entry.name.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

bool cannotCreateIn(int error) {
    return error == EACCES || error == EPERM;
}

// Gives the whole copy in `temporary` a fresh copy name of the note `noteName`, never one
// an earlier copy has: a hard link fails on a taken name; where the file system has no
// hard links, a rename to a name nothing has. Returns the system's error code, or 0.
int nameCopy(int folderFd, const QByteArray& temporary, const QByteArray& noteName,
             QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = newBackupName(noteName);
        if (::linkat(folderFd, temporary.constData(), folderFd, name.constData(), 0) == 0) {
            ::unlinkat(folderFd, temporary.constData(), 0);
            return 0;
        }
        if (errno == EEXIST)
            continue;
        struct stat taken {};
        if (::fstatat(folderFd, name.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        if (::renameat(folderFd, temporary.constData(), folderFd, name.constData()) == 0)
            return 0;
        return errno;
    }
    return EEXIST;
}

} // namespace

FileWriter::FileWriter(unsigned fileCreationMask, QString backupFolder)
    : m_fileCreationMask(fileCreationMask), m_backupFolder(std::move(backupFolder)) {}

Status FileWriter::write(const QString& path, const ResolvedPath& entry, const QByteArray& bytes,
                         WriteOptions options) const {
    using State = ResolvedPath::State;
    if (entry.state == State::Unresolvable)
        return failure(openFailure, path, entry.error);
    if (options.createNew)
        return entry.state == State::Existing ? failure(openFailure, path, EEXIST)
                                              : createNew(path, entry, bytes);
    if (entry.state == State::Missing)
        return replace(path, entry, bytes);

    const mode_t type = entry.status.st_mode & S_IFMT;
    if (type == S_IFDIR)
        return failure(openFailure, path, EISDIR);
    if (type != S_IFREG)
        return notRegularFile(openFailure, path);
    if (const int refusal = writeRefusal(entry))
        return failure(openFailure, path, refusal);
    if (entry.status.st_nlink > 1)
        return writeInPlace(path, entry, bytes); // a rename would part the links
    return replace(path, entry, bytes);
}

Status FileWriter::createNew(const QString& path, const ResolvedPath& entry,
                             const QByteArray& bytes) const {
    const int folder = entry.folder->fd.get();
    const UniqueFd fd = createFile(folder, entry.name, 0666);
    if (!fd.valid())
        return failure(openFailure, path, errno);
    if (!writeWhole(fd.get(), bytes)) {
        const int code = errno;
        ::unlinkat(folder, entry.name.constData(), 0); // ours alone: it did not exist before
        return failure(writeFailure, path, code);
    }
    syncFolder(folder);
    return Done{};
}

Status FileWriter::replace(const QString& path, const ResolvedPath& entry,
                           const QByteArray& bytes) const {
    const int folder = entry.folder->fd.get();
    const bool exists = entry.state == ResolvedPath::State::Existing;
    QByteArray temporary;
    UniqueFd fd = createTemporary(folder, temporary);
    if (!fd.valid()) {
        const int code = errno;
        if (exists && cannotCreateIn(code))
            return writeInPlace(path, entry, bytes); // a writable note in a locked folder
        return failure(openFailure, path, code);
    }
    const auto discard = [&] { ::unlinkat(folder, temporary.constData(), 0); };

    if (exists) {
        struct stat created {};
        const bool sameOwner = ::fstat(fd.get(), &created) == 0 &&
                               created.st_uid == entry.status.st_uid &&
                               created.st_gid == entry.status.st_gid;
        if (!sameOwner && ::fchown(fd.get(), entry.status.st_uid, entry.status.st_gid) != 0) {
            fd.reset();
            discard();
            return writeInPlace(path, entry, bytes); // the note keeps its owner that way
        }
    }
    const mode_t mode = exists ? entry.status.st_mode & 07777 : 0666 & ~m_fileCreationMask;
    if (::fchmod(fd.get(), mode) != 0 || !writeAll(fd.get(), bytes) || !syncFile(fd.get())) {
        const int code = errno;
        fd.reset();
        discard();
        return failure(writeFailure, path, code);
    }
    fd.reset();
    if (::renameat(folder, temporary.constData(), folder, entry.name.constData()) != 0) {
        const int code = errno;
        discard();
        return failure(writeFailure, path, code);
    }
    syncFolder(folder);
    return Done{};
}

Status FileWriter::writeInPlace(const QString& path, const ResolvedPath& entry,
                                const QByteArray& bytes) const {
    const int folder = entry.folder->fd.get();
    const UniqueFd fd(
        ::openat(folder, entry.name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return failure(openFailure, path, errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failure(openFailure, path, errno);
    if (!S_ISREG(status.st_mode)) // swapped for something else since it was resolved
        return notRegularFile(openFailure, path);

    QByteArray old;
    if (!readAll(fd.get(), old))
        return failure(openFailure, path, errno);
    Backup backup;
    if (const int code = keepCopy(folder, entry.name, old, backup))
        return failure(writeFailure, path, code);

    if (!writeWhole(fd.get(), bytes)) {
        const int code = errno;
        // The old text goes back; if even that fails, the copy stays for the user.
        if (writeWhole(fd.get(), old))
            ::unlinkat(backup.folder.get(), backup.name.constData(), 0);
        return failure(writeFailure, path, code);
    }
    ::unlinkat(backup.folder.get(), backup.name.constData(), 0);
    return Done{};
}

int FileWriter::keepCopy(int noteFolderFd, const QByteArray& noteName, const QByteArray& bytes,
                         Backup& backup) const {
    // The copy is written under a temporary name and named as a copy only when whole: a
    // kill halfway leaves a temporary file, which opening the vault sweeps away, and never a
    // cut-short text that looks like a copy of the note.
    const auto writeIn = [&](UniqueFd folder) -> int {
        QByteArray temporary;
        const UniqueFd fd = createTemporary(folder.get(), temporary);
        if (!fd.valid())
            return errno;
        const auto discard = [&] { ::unlinkat(folder.get(), temporary.constData(), 0); };
        if (!writeWhole(fd.get(), bytes)) {
            const int code = errno;
            discard();
            return code;
        }
        QByteArray name;
        if (const int code = nameCopy(folder.get(), temporary, noteName, name)) {
            discard();
            return code;
        }
        syncFolder(folder.get());
        backup = Backup{std::move(folder), name};
        return 0;
    };

    const int besideNote = writeIn(UniqueFd(::fcntl(noteFolderFd, F_DUPFD_CLOEXEC, 0)));
    if (besideNote == 0 || !cannotCreateIn(besideNote) || m_backupFolder.isEmpty())
        return besideNote;
    QDir().mkpath(m_backupFolder);
    UniqueFd elsewhere(
        ::open(m_backupFolder.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!elsewhere.valid())
        return errno;
    return writeIn(std::move(elsewhere));
}

} // namespace zorel::host
