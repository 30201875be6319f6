/*
 * Names the temporary and backup files written beside notes, and tells temporary names apart. A
 * name counts as temporary in the current form, the prefix and ten random characters, or in the
 * legacy form, a dotted note name, the marker and six. The sweep removes regular temporary files
 * modified before the cutoff. It never follows a link, and it descends only into folders whose
 * names do not start with a dot.
 */
#include "host/save_files.h"

#include "host/unique_fd.h"

#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace zorel::host {

namespace {

constexpr char temporaryPrefix[] = ".zorel-save-";
constexpr int temporaryRandomLength = 10;
// Earlier versions named the temporary file after the note: "." + note name + ".zorel-"
// and six characters of mkstemp's alphabet.
constexpr char legacyTemporaryMarker[] = ".zorel-";
constexpr int legacyRandomLength = 6;
constexpr char backupMarker[] = ".zorel-backup-";
// Room left for the backup's markers within the system's limit of 255 bytes per name.
constexpr qsizetype backupNoteNameLimit = 200;
// Folders deeper than this below the vault are not swept (each level holds a descriptor).
constexpr int sweepDepthLimit = 256;

bool isRandomCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

QByteArray randomCharacters(int count) {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray text(count, Qt::Uninitialized);
    for (char& c : text)
        c = alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))];
    return text;
}

bool endsWithRandom(const QByteArray& name, qsizetype markerEnd, int length) {
    // The random part must run to the end with exactly the expected length; a tail of 9 or 11
    // characters fails.
    if (name.size() - markerEnd != length)
        return false;
    for (qsizetype i = markerEnd; i < name.size(); ++i) {
        if (!isRandomCharacter(name[i]))
            return false;
    }
    return true;
}

// The longest start of `name` within `limit` bytes that does not cut a UTF-8 character.
QByteArray utf8Prefix(const QByteArray& name, qsizetype limit) {
    if (name.size() <= limit)
        return name;
    qsizetype end = limit;
    // Steps back over continuation bytes from the first byte cut off: with limit 200 and a
    // two-byte character at bytes 199 and 200, 199 bytes are kept.
    while (end > 0 && (uchar(name[end]) & 0xC0) == 0x80)
        --end;
    return name.left(end);
}

int sweep(int folderFd, std::time_t cutoff, int depth) {
    // A duplicate, because closedir closes the descriptor it reads through and the caller's
    // folderFd must stay open; release hands it to the DIR so it is not closed twice.
    UniqueFd listing(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    DIR* dir = listing.valid() ? ::fdopendir(listing.get()) : nullptr;
    if (!dir)
        return 0;
    listing.release();
    std::vector<QByteArray> folders;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        struct stat status {};
        // Not following links: a link is neither a folder nor a regular file here, so it is never
        // entered or removed. An entry gone since the listing is skipped.
        if (name == "." || name == ".." ||
            ::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(status.st_mode) && !name.startsWith('.')) {
            folders.push_back(name);
        } else if (S_ISREG(status.st_mode) && isTemporaryName(name) && status.st_mtime < cutoff) {
            if (::unlinkat(folderFd, name.constData(), 0) == 0)
                ++removed;
        }
    }
    ::closedir(dir);
    // Subfolders are opened only after the listing is closed; a folder at depth 256 is still
    // cleared, but nothing below it is.
    if (depth >= sweepDepthLimit)
        return removed;
    for (const QByteArray& name : folders) {
        // A folder replaced by a link since the listing fails to open and is skipped.
        const UniqueFd folder(
            ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.valid())
            removed += sweep(folder.get(), cutoff, depth + 1);
    }
    return removed;
}

} // namespace

QByteArray newTemporaryName() {
    return QByteArray(temporaryPrefix) + randomCharacters(temporaryRandomLength);
}

bool isTemporaryName(const QByteArray& name) {
    if (name.startsWith(temporaryPrefix))
        return endsWithRandom(name, qsizetype(sizeof temporaryPrefix - 1), temporaryRandomLength);
    const qsizetype marker = name.lastIndexOf(legacyTemporaryMarker);
    // marker > 1 needs a note name between the leading dot and the marker. A backup
    // ".n.zorel-backup-abc123" finds its marker at 2 but leaves 13 characters, not 6, so backups
    // from newBackupName are not swept.
    return name.startsWith('.') && marker > 1 &&
           endsWithRandom(name, marker + qsizetype(sizeof legacyTemporaryMarker - 1),
                          legacyRandomLength);
}

QByteArray newBackupName(const QByteArray& noteName) {
    // At most 1 + 200 + 14 + 6 = 221 bytes, within the 255-byte name limit.
    return '.' + utf8Prefix(noteName, backupNoteNameLimit) + backupMarker + randomCharacters(6);
}

int removeStaleTemporaryFiles(int folderFd, std::time_t cutoff) {
    return sweep(folderFd, cutoff, 0);
}

} // namespace zorel::host
