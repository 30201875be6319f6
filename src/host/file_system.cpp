#include "host/file_system.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorel::host {

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code)) + QStringLiteral(" (os error %1)").arg(code);
}

Error failure(const char* what, const QString& path, int code) {
    return Error{QString::fromLatin1(what) + path + QStringLiteral(" with error: ") +
                 systemError(code)};
}

QByteArray nativePath(const QString& path) { return path.toUtf8(); }

// Writes all of `bytes`; false with errno set on failure.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The file that a write to `path` replaces: a symbolic link is followed to its target, so
// the link itself stays a link.
QString writeTarget(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

FileStamp stampOf(const struct stat& status) {
    const auto nanoseconds = [](const timespec& time) {
        return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return {qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim),
            quint64(status.st_ino), quint64(status.st_dev)};
}

unsigned readFileCreationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

FileSystem::FileSystem(const PathScope& scope)
    : m_scope(scope), m_fileCreationMask(readFileCreationMask()) {}

Result<QList<DirectoryEntry>> FileSystem::listDirectory(const QString& pathArgument) const {
    const Result<QString> checked = m_scope.check(pathArgument);
    if (!checked)
        return Error{checked.error()};
    const QString& path = checked.value();

    DIR* dir = ::opendir(nativePath(path).constData());
    if (!dir)
        return failure("failed to read directory at path: ", path, errno);

    QList<DirectoryEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const char* rawName = entry->d_name;
        if (std::strcmp(rawName, ".") == 0 || std::strcmp(rawName, "..") == 0)
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString name = decoder(QByteArrayView(rawName));
        if (decoder.hasError() || name.isEmpty())
            continue;

        struct stat status {};
        const QByteArray full = nativePath(path) + '/' + rawName;
        if (::lstat(full.constData(), &status) != 0)
            continue;
        entries.append({name, S_ISDIR(status.st_mode), S_ISREG(status.st_mode),
                        S_ISLNK(status.st_mode)});
    }
    ::closedir(dir);
    return entries;
}

Result<QByteArray> FileSystem::readFile(const QString& pathArgument) const {
    Result<StampedBytes> read = readStampedFile(pathArgument);
    if (!read)
        return Error{read.error()};
    return std::move(read.value().bytes);
}

Result<FileStamp> FileSystem::statFile(const QString& pathArgument) const {
    const Result<QString> checked = m_scope.check(pathArgument);
    if (!checked)
        return Error{checked.error()};
    return statChecked(checked.value());
}

QList<Result<FileStamp>> FileSystem::statFiles(const QStringList& paths) const {
    QList<Result<FileStamp>> results;
    results.reserve(paths.size());
    for (const Result<QString>& checked : m_scope.checkAll(paths))
        results << (checked ? statChecked(checked.value()) : Error{checked.error()});
    return results;
}

QList<Result<StampedBytes>> FileSystem::readStampedFiles(const QStringList& paths) const {
    QList<Result<StampedBytes>> results;
    results.reserve(paths.size());
    for (const Result<QString>& checked : m_scope.checkAll(paths))
        results << (checked ? readChecked(checked.value()) : Error{checked.error()});
    return results;
}

Result<FileStamp> FileSystem::statChecked(const QString& path) const {
    struct stat status {};
    if (::stat(nativePath(path).constData(), &status) != 0)
        return failure("failed to get metadata at path: ", path, errno);
    return stampOf(status);
}

Result<StampedBytes> FileSystem::readStampedFile(const QString& pathArgument) const {
    const Result<QString> checked = m_scope.check(pathArgument);
    if (!checked)
        return Error{checked.error()};
    return readChecked(checked.value());
}

Result<StampedBytes> FileSystem::readChecked(const QString& path) const {
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("failed to open file at path: ", path, errno);

    StampedBytes read;
    QByteArray& bytes = read.bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0) {
        read.stamp = stampOf(status);
        if (S_ISREG(status.st_mode) && status.st_size > 0)
            bytes.reserve(qsizetype(status.st_size));
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            return failure("failed to read file as text at path: ", path, code);
        }
        if (count == 0)
            break;
        bytes.append(buffer, count);
    }
    ::close(fd);
    return read;
}

Status FileSystem::writeTextFile(const QString& pathArgument, const QByteArray& bytes,
                                 WriteOptions options) const {
    if (pathArgument.isEmpty())
        return Error{QStringLiteral("missing file path")};
    if (!pathArgument.isValidUtf16())
        return Error{QStringLiteral("path is not a valid UTF-8")};
    const Result<QString> checked = m_scope.check(pathArgument);
    if (!checked)
        return Error{checked.error()};
    const QString& path = checked.value();

    if (options.createNew) {
        const int fd = ::open(nativePath(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return failure("failed to open file at path: ", path, errno);
        if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
            const int code = errno;
            ::close(fd);
            ::unlink(nativePath(path).constData()); // ours alone: it did not exist before
            return failure("failed to write bytes to file at path: ", path, code);
        }
        ::close(fd);
        return Done{};
    }

    // Write beside the target and rename over it, so the old content stays whole until the
    // new content is complete on disk.
    const QString target = writeTarget(path);
    const QFileInfo targetInfo(target);
    QByteArray temporary = nativePath(targetInfo.path()) + "/." +
                           nativePath(targetInfo.fileName()) + ".zorel-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return failure("failed to open file at path: ", path, errno);

    struct stat existing {};
    const mode_t mode = ::stat(nativePath(target).constData(), &existing) == 0
                            ? existing.st_mode & 07777
                            : 0666 & ~m_fileCreationMask;
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), nativePath(target).constData()) != 0) {
        const int code = written ? errno : writeError;
        ::unlink(temporary.constData());
        return failure("failed to write bytes to file at path: ", path, code);
    }
    return Done{};
}

Status FileSystem::createDirectory(const QString& pathArgument) const {
    const Result<QString> checked = m_scope.check(pathArgument);
    if (!checked)
        return Error{checked.error()};
    const QString& path = checked.value();
    if (::mkdir(nativePath(path).constData(), 0777) != 0)
        return failure("failed to create directory at path: ", path, errno);
    return Done{};
}

} // namespace zorel::host
