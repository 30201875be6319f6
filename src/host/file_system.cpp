/*
 * Carries out the host's file operations on path arguments, confined to a PathScope. locate parses
 * the argument, resolves it through m_resolver with a chosen treatment of a final link, and checks
 * the canonical path against the scope. Each operation then works through the resolved entry's
 * open parent folder descriptor, using openat-style calls with O_NOFOLLOW, so the last path
 * component is not followed again after resolution. Failures become Error values naming the
 * operation, the path, and the errno text and number. Writes go to m_writer, which is built with
 * the process's file-creation mask.
 */
#include "host/file_system.h"

#include "host/path_argument.h"
#include "host/save_files.h"

#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorel::host {

namespace {

using State = ResolvedPath::State;

// Message prefixes; failure appends the path and the system error to one of these.
constexpr char listFailure[] = "failed to read directory at path: ";
constexpr char openFailure[] = "failed to open file at path: ";
constexpr char readFailure[] = "failed to read file as text at path: ";
constexpr char metadataFailure[] = "failed to get metadata at path: ";
constexpr char createFolderFailure[] = "failed to create directory at path: ";

// Example: "failed to open file at path: /a/b with error: No such file or directory (os error 2)".
Error failure(const char* what, const QString& path, int code) {
    return Error{QString::fromLatin1(what) + path + QStringLiteral(" with error: ") +
                 QString::fromLocal8Bit(std::strerror(code)) +
                 QStringLiteral(" (os error %1)").arg(code)};
}

Error notRegularFile(const char* what, const QString& path) {
    return Error{QString::fromLatin1(what) + path +
                 QStringLiteral(" with error: not a regular file")};
}

// Why an entry that is not there, or could not be reached, cannot be used.
int absenceError(const ResolvedPath& entry) {
    // A missing entry reports ENOENT; any other state reports the error the resolver recorded.
    return entry.state == State::Missing ? ENOENT : entry.error;
}

FileStamp stampOf(const struct stat& status) {
    const auto nanoseconds = [](const timespec& time) {
        // Seconds and nanoseconds folded into one count: 3 s plus 5 ns gives 3000000005. The stamp
        // holds size, both times, inode and device.
        return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return {qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim),
            quint64(status.st_ino), quint64(status.st_dev)};
}

unsigned readFileCreationMask() {
    // umask can only be read by setting it, so the mask is set to 0 and restored at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Reads a regular file whole. A special file (a FIFO would block the reader for good) is
// refused without reading from it.
Result<StampedBytes> readEntry(const QString& path, const ResolvedPath& entry) {
    if (entry.state != State::Existing)
        return failure(openFailure, path, absenceError(entry));
    if (S_ISDIR(entry.status.st_mode))
        return failure(readFailure, path, EISDIR);
    if (!S_ISREG(entry.status.st_mode))
        return notRegularFile(readFailure, path);

    // Opened relative to the parent's descriptor with O_NOFOLLOW, so a link swapped in after
    // resolution is refused rather than followed. O_NONBLOCK keeps the open from waiting on a
    // FIFO.
    const UniqueFd fd(::openat(entry.folder->fd.get(), entry.name.constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return failure(openFailure, path, errno);
    // The stamp comes from the opened descriptor, not from the status found at resolution.
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failure(readFailure, path, errno);
    if (!S_ISREG(status.st_mode)) // swapped for something else since it was resolved
        return S_ISDIR(status.st_mode) ? failure(readFailure, path, EISDIR)
                                       : notRegularFile(readFailure, path);

    StampedBytes read;
    read.stamp = stampOf(status);
    // The size only reserves memory; the loop reads until end of file whatever the size turns out
    // to be.
    if (status.st_size > 0)
        read.bytes.reserve(qsizetype(status.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            // A read interrupted by a signal is retried, not reported.
            if (errno == EINTR)
                continue;
            return failure(readFailure, path, errno);
        }
        if (count == 0)
            break;
        read.bytes.append(buffer, count);
    }
    return read;
}

Result<FileStamp> statEntry(const QString& path, const ResolvedPath& entry) {
    if (entry.state != State::Existing)
        return failure(metadataFailure, path, absenceError(entry));
    return stampOf(entry.status);
}

} // namespace

FileSystem::FileSystem(const PathScope& scope, QString backupFolder)
    : m_scope(scope), m_writer(readFileCreationMask(), std::move(backupFolder)) {}

Result<FileSystem::Located> FileSystem::locate(const QString& pathArgument,
                                               FinalLink finalLink) const {
    const Result<QString> parsed = parsePathArgument(pathArgument);
    if (!parsed)
        return Error{parsed.error()};
    ResolvedPath entry = m_resolver.resolve(parsed.value(), finalLink);
    // The scope check uses the canonical path, while the rejection message names the parsed path.
    if (!m_scope.allowsResolved(entry.canonicalPath))
        return Error{QStringLiteral("forbidden path: ") + parsed.value()};
    return Located{parsed.value(), std::move(entry)};
}

Result<QList<DirectoryEntry>> FileSystem::listDirectory(const QString& pathArgument) const {
    const Result<Located> located = locate(pathArgument, FinalLink::Follow);
    if (!located)
        return Error{located.error()};
    const auto& [path, entry] = located.value();
    if (entry.state != State::Existing)
        return failure(listFailure, path, absenceError(entry));
    if (!S_ISDIR(entry.status.st_mode))
        return failure(listFailure, path, ENOTDIR);

    UniqueFd fd(::openat(entry.folder->fd.get(), entry.name.constData(),
                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return failure(listFailure, path, errno);
    // Its sub-folders, listed next in a scan, resolve from here.
    auto folder = std::make_shared<OpenFolder>();
    // The resolver gets a duplicate descriptor, because fd itself goes to fdopendir and is closed
    // by closedir. If the duplicate fails, the folder is simply not remembered.
    folder->fd.reset(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    folder->name = entry.name;
    folder->canonicalPath = entry.canonicalPath;
    if (folder->fd.valid())
        m_resolver.remember(path, std::move(folder));

    const int folderFd = fd.get();
    DIR* dir = ::fdopendir(fd.get());
    if (!dir)
        return failure(listFailure, path, errno);
    // The DIR stream owns the descriptor from here; closedir closes it.
    fd.release();
    QList<DirectoryEntry> entries;
    while (const dirent* listed = ::readdir(dir)) {
        const char* rawName = listed->d_name;
        if (std::strcmp(rawName, ".") == 0 || std::strcmp(rawName, "..") == 0)
            continue;
        // Names that are not valid UTF-8 are left out of the listing, and so are entries that
        // fstatat cannot read.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString name = decoder(QByteArrayView(rawName));
        if (decoder.hasError() || name.isEmpty())
            continue;
        struct stat status {};
        // AT_SYMLINK_NOFOLLOW reports a link as a link, not as its target.
        if (::fstatat(folderFd, rawName, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.append(
            {name, S_ISDIR(status.st_mode), S_ISREG(status.st_mode), S_ISLNK(status.st_mode)});
    }
    ::closedir(dir);
    // Entries come in readdir order, unsorted.
    return entries;
}

Result<QByteArray> FileSystem::readFile(const QString& pathArgument) const {
    Result<StampedBytes> read = readStampedFile(pathArgument);
    if (!read)
        return Error{read.error()};
    return std::move(read.value().bytes);
}

Result<StampedBytes> FileSystem::readStampedFile(const QString& pathArgument) const {
    const Result<Located> located = locate(pathArgument, FinalLink::Follow);
    if (!located)
        return Error{located.error()};
    return readEntry(located.value().path, located.value().entry);
}

Result<FileStamp> FileSystem::statFile(const QString& pathArgument) const {
    const Result<Located> located = locate(pathArgument, FinalLink::Follow);
    if (!located)
        return Error{located.error()};
    return statEntry(located.value().path, located.value().entry);
}

QList<Result<FileStamp>> FileSystem::statFiles(const QStringList& paths) const {
    QList<Result<FileStamp>> results;
    results.reserve(paths.size());
    // Each path is handled on its own; a failure is kept as that path's result in the same
    // position, and the rest go on.
    for (const QString& path : paths)
        results << statFile(path);
    return results;
}

QList<Result<StampedBytes>> FileSystem::readStampedFiles(const QStringList& paths) const {
    QList<Result<StampedBytes>> results;
    results.reserve(paths.size());
    // Same as statFiles: one result per path, in order, with failures kept in place.
    for (const QString& path : paths)
        results << readStampedFile(path);
    return results;
}

Status FileSystem::writeTextFile(const QString& pathArgument, const QByteArray& bytes,
                                 WriteOptions options) const {
    // Rejected before parsing, with its own message.
    if (pathArgument.isEmpty())
        return Error{QStringLiteral("missing file path")};
    // A new file is made exactly where the path says, never at the end of a link.
    const Result<Located> located =
        locate(pathArgument, options.createNew ? FinalLink::Keep : FinalLink::Follow);
    if (!located)
        return Error{located.error()};
    return m_writer.write(located.value().path, located.value().entry, bytes, options);
}

Status FileSystem::createDirectory(const QString& pathArgument) const {
    const Result<Located> located = locate(pathArgument, FinalLink::Keep);
    if (!located)
        return Error{located.error()};
    const auto& [path, entry] = located.value();
    // Only a missing entry is created; an existing one reports EEXIST.
    if (entry.state == State::Existing)
        return failure(createFolderFailure, path, EEXIST);
    if (entry.state == State::Unresolvable)
        return failure(createFolderFailure, path, entry.error);
    // Mode 0777 is reduced by the process's umask.
    if (::mkdirat(entry.folder->fd.get(), entry.name.constData(), 0777) != 0)
        return failure(createFolderFailure, path, errno);
    return Done{};
}

Result<int> FileSystem::removeStaleTemporaryFiles(const QString& folderArgument,
                                                  std::chrono::seconds minimumAge) const {
    const Result<Located> located = locate(folderArgument, FinalLink::Follow);
    if (!located)
        return Error{located.error()};
    const auto& [path, entry] = located.value();
    if (entry.state != State::Existing)
        return failure(listFailure, path, absenceError(entry));
    const UniqueFd folder(::openat(entry.folder->fd.get(), entry.name.constData(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid())
        return failure(listFailure, path, errno);
    // Passes a cutoff in seconds since the epoch: an age of 3600 s at time T gives T − 3600.
    return host::removeStaleTemporaryFiles(folder.get(), std::time(nullptr) - minimumAge.count());
}

} // namespace zorel::host
