/*
 * Checks how FileSystem::writeTextFile replaces a note's content when the note is read-only, owned
 * by someone else, hard-linked, in a folder that takes no new files, limited in size, or has the
 * longest allowed name. A last test opens a vault through HostBridge and checks which leftover
 * temporary files are removed. The fixture's FileSystem is given a backups folder outside the
 * granted vault, and some tests check that folder is empty afterwards. Cases that need a different
 * owner run only as root and act as an unprivileged user through the support helpers. Errors are
 * compared in full against the text systemError builds.
 */
#include "host/file_system.h"
#include "host/host_bridge.h"
#include "support/preset_dialog.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "support/wait.h"

#include <QCoro/QCoroTask>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace zorel::host;
using namespace zorel::testing;

namespace {

// Builds the same text the error messages end with: the system's description of the code followed
// by " (os error N)" with the numeric code.
QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code)) + QStringLiteral(" (os error %1)").arg(code);
}

// Every entry of a folder, hidden ones too, sorted.
QStringList entriesOf(const QString& folder) {
    // Hidden and system entries are included so a dot-named temporary file or a special file left
    // behind is caught; QDir::Name gives a stable order for comparison.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Reduces a Status to a plain byte string that the lambda given to asUnprivilegedUser can return
// and the test can compare.
QByteArray answerOf(const Status& status) {
    return status ? "ok" : status.error().toUtf8();
}

// Sets both the access and modification times to now minus the given seconds, in whole seconds;
// AT_SYMLINK_NOFOLLOW means a link's own times would change, not its target's.
void setAge(const QString& path, int seconds) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, path.toUtf8().constData(), times, AT_SYMLINK_NOFOLLOW);
}

// vault and backups are created by member initializers in declaration order, so both folders exist
// before SetUp runs, and files, built last, sees the backups path.
class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reachable for the unprivileged user that some cases act as.
        ::chmod(dir.path().toUtf8().constData(), 0755);
        ::chmod(backups.toUtf8().constData(), 0777);
        // Only the vault is granted; the backups folder is not part of the scope.
        scope.allowFolder(vault, Subfolders::Included);
    }

    TempDir dir;
    QString vault = dir.mkdir("vault");
    QString backups = dir.mkdir("backups");
    PathScope scope{Qt::CaseSensitive};
    FileSystem files{scope, backups};
};

} // namespace

TEST_F(FileWriteTest, AReadOnlyNoteIsNeverOverwritten) {
    // Marked read-only: even an administrator's save leaves it alone.
    const QString locked = dir.write("vault/locked.md", "kept");
    ::chmod(locked.toUtf8().constData(), 0444);
    EXPECT_EQ(files.writeTextFile(locked, "new").error(),
              "failed to open file at path: " + locked + " with error: " + systemError(EACCES));
    EXPECT_EQ(dir.read("vault/locked.md"), "kept");

    // Only root can hand files to another user, so this part of the test runs only when the test
    // process has root rights.
    if (runningAsRoot()) {
        // Another user's note in a folder the user may write to: the rename would replace
        // it, but the user may not write the note.
        const QString shared = dir.mkdir("vault/shared");
        giveToUnprivilegedUser(shared);
        const QString theirs = dir.write("vault/shared/theirs.md", "theirs");
        ::chmod(theirs.toUtf8().constData(), 0644);
        const auto answer =
            asUnprivilegedUser([&] { return answerOf(files.writeTextFile(theirs, "mine")); });
        EXPECT_EQ(answer,
                  "failed to open file at path: " + theirs + " with error: " + systemError(EACCES));
        EXPECT_EQ(dir.read("vault/shared/theirs.md"), "theirs");
        // No temporary file is left in the shared folder after the refused write.
        EXPECT_EQ(entriesOf(shared), QStringList{"theirs.md"});
    }
    // A temporary name starting with a dot would sort ahead of "locked.md", so checking the first
    // entry is enough.
    EXPECT_EQ(entriesOf(vault).first(), "locked.md"); // and no temporary file before it
}

TEST_F(FileWriteTest, ANoteKeepsItsOwnerGroupAndMode) {
    // Giving the note to another owner needs root, so the whole test is skipped otherwise.
    if (!runningAsRoot())
        GTEST_SKIP() << "a note of another owner can only be arranged as root";
    // Written by an administrator: the renamed file gets the note's owner back.
    const QString note = dir.write("vault/theirs.md", "old");
    giveToUnprivilegedUser(note);
    ::chmod(note.toUtf8().constData(), 0640);
    ASSERT_TRUE(files.writeTextFile(note, "new").ok());
    EXPECT_EQ(dir.read("vault/theirs.md"), "new");
    EXPECT_EQ(statusOf(note).st_uid, unprivilegedUid);
    EXPECT_EQ(statusOf(note).st_gid, unprivilegedGid);
    // Owner, group and permission bits all match what the note had before, although an
    // administrator wrote it.
    EXPECT_EQ(statusOf(note).st_mode & 07777, 0640u);

    // Written by a user who may write it but not give a file to its owner: in place.
    const QString folder = dir.mkdir("vault/mine");
    giveToUnprivilegedUser(folder);
    // A root-owned note with mode 0666 in a folder owned by the unprivileged user: that user can
    // write the note but not give a new file to root.
    const QString rootsNote = dir.write("vault/mine/roots.md", "old");
    ::chmod(rootsNote.toUtf8().constData(), 0666);
    const ino_t inode = statusOf(rootsNote).st_ino;
    const auto answer =
        asUnprivilegedUser([&] { return answerOf(files.writeTextFile(rootsNote, "new")); });
    EXPECT_EQ(answer, "ok");
    EXPECT_EQ(dir.read("vault/mine/roots.md"), "new");
    EXPECT_EQ(statusOf(rootsNote).st_uid, 0u);
    // The unchanged inode and root ownership show the note was rewritten in place rather than
    // replaced by a renamed file.
    EXPECT_EQ(statusOf(rootsNote).st_ino, inode);
    EXPECT_EQ(entriesOf(folder), QStringList{"roots.md"});
}

TEST_F(FileWriteTest, EveryNameOfAHardLinkedNoteSeesTheNewText) {
    const QString note = dir.write("vault/note.md", "old");
    ASSERT_EQ(
        ::link(note.toUtf8().constData(), dir.path("vault/other-name.md").toUtf8().constData()), 0);
    ASSERT_TRUE(files.writeTextFile(note, "new text").ok());
    EXPECT_EQ(dir.read("vault/note.md"), "new text");
    EXPECT_EQ(dir.read("vault/other-name.md"), "new text");
    // A rename would have detached one of the two names and left a link count of 1; a count of 2
    // shows the shared file was written in place.
    EXPECT_EQ(statusOf(note).st_nlink, 2u);
    EXPECT_EQ(entriesOf(vault), QStringList({"note.md", "other-name.md"})); // no copy left
    EXPECT_TRUE(entriesOf(backups).isEmpty());
}

TEST_F(FileWriteTest, ANoteInAFolderThatTakesNoNewFilesIsWrittenInPlace) {
    const QString folder = dir.mkdir("vault/locked");
    const QString note = dir.write("vault/locked/note.md", "old");
    giveToUnprivilegedUser(folder);
    giveToUnprivilegedUser(note);
    ::chmod(folder.toUtf8().constData(), 0555);
    const ino_t inode = statusOf(note).st_ino;

    const auto answer =
        asUnprivilegedUser([&] { return answerOf(files.writeTextFile(note, "new text")); });
    ::chmod(folder.toUtf8().constData(), 0755);
    EXPECT_EQ(answer, "ok");
    EXPECT_EQ(dir.read("vault/locked/note.md"), "new text");
    EXPECT_EQ(statusOf(note).st_ino, inode);
    EXPECT_EQ(entriesOf(folder), QStringList{"note.md"});
    // An empty backups folder shows the copy made before the write was removed after it succeeded.
    EXPECT_TRUE(entriesOf(backups).isEmpty()); // the copy of the old text went after the write
}

TEST_F(FileWriteTest, AFailedWriteInPlacePutsTheOldTextBack) {
    const QString note = dir.write("vault/n.md", "precious words");
    ::link(note.toUtf8().constData(), dir.path("vault/link.md").toUtf8().constData());
    // A file-size limit lets the copy of the old text through and stops the new text.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // A limit of 100 bytes is above the 14 bytes of "precious words", so the copy succeeds, and
    // below the 1000 bytes of new text, so the write fails.
    limited.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &limited);
    const Status written = files.writeTextFile(note, QByteArray(1000, 'x'));
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_TRUE(written.error().startsWith("failed to write bytes to file at path: " + note))
        << written.error().toStdString();
    EXPECT_EQ(dir.read("vault/n.md"), "precious words");
    EXPECT_EQ(dir.read("vault/link.md"), "precious words");
    // Both names show the restored text, and no copy is left in the vault.
    EXPECT_EQ(entriesOf(vault), QStringList({"link.md", "n.md"}));
}

TEST_F(FileWriteTest, NotesWithTheLongestNamesCanBeSaved) {
    // 252 + 3 = 255 bytes; in UTF-8 each 'é' takes two bytes, so the second name is 85 × 2 + 82 +
    // 3 = 255 bytes too.
    const QString longest = QString(252, u'x') + ".md"; // 255 bytes, the system's limit
    const QString multiByte = QString(85, u'é') + QString(82, u'y') + ".md"; // 255 bytes too
    int links = 0;
    for (const QString& name : {longest, multiByte}) {
        const QString note = vault + "/" + name;
        ASSERT_TRUE(files.writeTextFile(note, "# Title\n\n", {.createNew = true}).ok());
        EXPECT_TRUE(files.writeTextFile(note, "first save").ok());
        const QString link = vault + QStringLiteral("/link%1.md").arg(++links);
        // Adding a hard link makes the following save take the in-place path with a copy of the
        // old text.
        ASSERT_EQ(::link(note.toUtf8().constData(), link.toUtf8().constData()), 0);
        EXPECT_TRUE(files.writeTextFile(note, "second save").ok()); // in place, with a copy
        EXPECT_EQ(dir.read("vault/" + name), "second save");
    }
    // Name order puts the link names first, then the all-'x' name, then the one starting with 'é'.
    EXPECT_EQ(entriesOf(vault), QStringList({"link1.md", "link2.md", longest, multiByte}));

    // 253 + 3 = 256 bytes, one over the limit, so opening the new file fails with ENAMETOOLONG.
    const QString tooLong = vault + "/" + QString(253, u'x') + ".md";
    EXPECT_EQ(files.writeTextFile(tooLong, "x", {.createNew = true}).error(),
              "failed to open file at path: " + tooLong +
                  " with error: " + systemError(ENAMETOOLONG));
}

TEST_F(FileWriteTest, OpeningAVaultRemovesWhatInterruptedSavesLeftAndNothingElse) {
    struct Entry {
        QString path;
        int age;
        bool removed;
    };
    // The table spells out what opening the vault is expected to remove: save leftovers at least
    // two minutes old, in the vault or a visible subfolder, including the older naming. A
    // five-second-old file, one inside a hidden folder, a name with a short suffix or no leading
    // dot, a kept backup copy and an ordinary note all stay.
    const Entry entries[] = {
        {"vault/.zorel-save-abcdefghij", 120, true},
        {"vault/sub/.zorel-save-0123456789", 3600, true},
        {"vault/.Old note.md.zorel-Ab12Cd", 120, true}, // named by an earlier version
        {"vault/.zorel-save-klmnopqrst", 5, false},     // a save running right now
        {"vault/.hidden/.zorel-save-abcdefghij", 120, false},
        {"vault/.zorel-save-abc", 120, false},
        {"vault/zorel-save-abcdefghij", 120, false},
        {"vault/.note.md.zorel-backup-abc123", 120, false}, // a copy kept for the user
        {"vault/note.md", 120, false},
    };
    for (const Entry& entry : entries) {
        dir.write(entry.path, "x");
        setAge(dir.path(entry.path), entry.age);
    }
    // A link inside the vault to an old-looking leftover outside it: the cleanup must not follow
    // it and delete its target.
    QFile::link(dir.write("outside/.zorel-save-abcdefghij", "x"), dir.path("vault/out"));
    setAge(dir.path("outside/.zorel-save-abcdefghij"), 120);

    auto runtime = std::make_shared<HostRuntime>(Qt::CaseSensitive);
    auto dialog = std::make_shared<PresetDialog>();
    HostBridge host(runtime, "main", dialog, [](const QUrl&) {});
    // The preset dialog answers showOpenDialog with the vault, and the recursive folder pick
    // grants it and starts the cleanup.
    dialog->picks = {vault};
    DialogOptions vaultPick;
    vaultPick.directory = true;
    vaultPick.recursive = true;
    ASSERT_TRUE(QCoro::waitFor(host.showOpenDialog(vaultPick)).ok());
    // The results are checked only after the runtime's workers are done, so the test waits on them
    // before looking at the disk.
    runtime->workers.waitForDone();

    for (const Entry& entry : entries)
        EXPECT_EQ(QFileInfo::exists(dir.path(entry.path)), !entry.removed)
            << entry.path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.path("outside/.zorel-save-abcdefghij")));
}
