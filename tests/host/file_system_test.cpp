/*
 * Exercises FileSystem against a real temporary folder: listing, reading raw bytes, replacing and
 * creating files, making folders, and the exact error text of each failure. Each test gets a fresh
 * TempDir and a PathScope that grants that folder with its subfolders. The FileSystem under test
 * is built over that scope, so every call is checked against the grant before it touches the disk.
 * The write tests check the new content, and also that no temporary entry is left beside it and
 * that a failed write leaves the old content in place.
 */
#include "host/file_system.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"

#include <QFile>

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace zorel::host;
using zorel::testing::TempDir;

class FileSystemTest : public ::testing::Test {
protected:
    // SetUp runs after the members are constructed, so the grant is in place before any test body
    // calls files.
    void SetUp() override { scope.allowFolder(dir.path(), Subfolders::Included); }

    TempDir dir;
    // Members are initialized in declaration order, so scope has to stay declared before files,
    // which is constructed from it.
    PathScope scope{Qt::CaseSensitive};
    FileSystem files{scope};
};

TEST_F(FileSystemTest, ListsEntriesWithTheirOwnTypes) {
    dir.write("note.md");
    dir.mkdir("folder");
    // The link points at a folder but is expected with its own link type, not reported as the
    // folder it leads to.
    QFile::link(dir.path("folder"), dir.path("link-to-folder"));
    dir.write(".hidden");

    QList<DirectoryEntry> entries = files.listDirectory(dir.path()).value();
    // Sorting by name makes the comparison independent of the order the listing returns; ".hidden"
    // sorts first because '.' precedes the letters.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    const QList<DirectoryEntry> expected{{".hidden", false, true, false},
                                         {"folder", true, false, false},
                                         {"link-to-folder", false, false, true},
                                         {"note.md", false, true, false}};
    EXPECT_EQ(entries, expected);
}

TEST_F(FileSystemTest, ReportsFailuresWithTheSystemError) {
    const QString missing = dir.path("missing");
    // Only the prefix up to the system's message is fixed, so the check does not depend on the
    // rest of the error text.
    EXPECT_TRUE(files.listDirectory(missing).error().startsWith(
        "failed to read directory at path: " + missing + " with error: No such file"));
    EXPECT_TRUE(files.readFile(missing + ".md").error().startsWith(
        "failed to open file at path: " + missing + ".md with error: "));
    dir.mkdir("folder");
    // Opening a folder can succeed, so the failure is expected at the text-reading step, with that
    // step's message rather than the open message.
    EXPECT_TRUE(files.readFile(dir.path("folder")).error().startsWith(
        "failed to read file as text at path: " + dir.path("folder") + " with error: "));
}

TEST_F(FileSystemTest, ReadsBytesUnchanged) {
    // The explicit length of 18 is needed because the data contains a zero byte; built from the
    // literal alone, the array would stop at that byte.
    const QByteArray bytes("\xEF\xBB\xBF# Title\r\n\xFF\x00tail", 18);
    dir.write("n.md", bytes);
    EXPECT_EQ(files.readFile(dir.path("n.md")).value(), bytes);
}

TEST_F(FileSystemTest, WriteReplacesContentAndCreatesMissingFiles) {
    dir.write("n.md", "a much longer old content");
    ASSERT_TRUE(files.writeTextFile(dir.path("n.md"), "new").ok());
    EXPECT_EQ(dir.read("n.md"), "new");

    ASSERT_TRUE(files.writeTextFile(dir.path("fresh.md"), "# Fresh\n\n").ok());
    EXPECT_EQ(dir.read("fresh.md"), "# Fresh\n\n");
    // QDir::Hidden is included so that a leftover temporary file with a dot-prefixed name would
    // also show up and fail the comparison.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"fresh.md", "n.md"})); // no temporary file left behind
}

TEST_F(FileSystemTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    const QString path = dir.path("no-such-folder/n.md");
    const Status written = files.writeTextFile(path, "x");
    EXPECT_TRUE(written.error().startsWith("failed to open file at path: " + path + " with error: "))
        << written.error().toStdString();
    // The failed write must not create the missing parent folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(dir.path("no-such-folder")));
}

TEST_F(FileSystemTest, FailedWriteKeepsTheOldContent) {
    dir.write("n.md", "precious words");
    // A file-size limit makes the write fail part-way, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    // The previous limit is saved so it can be restored immediately after the one write; otherwise
    // the rest of the test process would stay limited to 4 bytes per file.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    tiny.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &tiny);
    const Status written = files.writeTextFile(dir.path("n.md"), QByteArray(1000, 'x'));
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_TRUE(written.error().startsWith("failed to write bytes to file at path: "))
        << written.error().toStdString();
    // The 14 bytes written before the limit are still there, so the failed write of 1000 bytes did
    // not shorten or overwrite the original.
    EXPECT_EQ(dir.read("n.md"), "precious words");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"n.md"}));
}

TEST_F(FileSystemTest, WriteThroughALinkReplacesTheTargetAndKeepsItsMode) {
    const QString real = dir.write("real.md", "old");
    ::chmod(real.toUtf8().constData(), 0640);
    QFile::link(real, dir.path("alias.md"));

    ASSERT_TRUE(files.writeTextFile(dir.path("alias.md"), "new").ok());
    EXPECT_TRUE(QFileInfo(dir.path("alias.md")).isSymLink());
    EXPECT_EQ(dir.read("real.md"), "new");
    struct stat status {};
    ::stat(real.toUtf8().constData(), &status);
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits, so
    // 0640 compares directly with what chmod set.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(FileSystemTest, CreateNewNeverReplacesAnExistingFile) {
    dir.write("Untitled.md", "kept");
    const Status created =
        files.writeTextFile(dir.path("Untitled.md"), "# Untitled\n\n", {.createNew = true});
    // With createNew an existing name is refused at open time, and the existing content is left as
    // it was.
    EXPECT_TRUE(created.error().startsWith("failed to open file at path: "));
    EXPECT_EQ(dir.read("Untitled.md"), "kept");

    ASSERT_TRUE(files.writeTextFile(dir.path("Other.md"), "# Other\n\n", {.createNew = true}).ok());
    EXPECT_EQ(dir.read("Other.md"), "# Other\n\n");
}

TEST_F(FileSystemTest, WriteChecksItsPathHeader) {
    EXPECT_EQ(files.writeTextFile("", "x").error(), "missing file path");
    // A lone high surrogate has no UTF-8 encoding, so the path is rejected before any system call.
    const QString broken = dir.path("n") + QChar(0xD800) + ".md"; // a lone surrogate
    EXPECT_EQ(files.writeTextFile(broken, "x").error(), "path is not a valid UTF-8");
}

TEST_F(FileSystemTest, CreatesOneDirectoryLevel) {
    ASSERT_TRUE(files.createDirectory(dir.path("Projects")).ok());
    EXPECT_TRUE(QFileInfo(dir.path("Projects")).isDir());

    // Only a single level is created: an existing folder is an error, and "a/b" fails because "a"
    // does not exist.
    EXPECT_TRUE(files.createDirectory(dir.path("Projects")).error().startsWith(
        "failed to create directory at path: " + dir.path("Projects") + " with error: "));
    EXPECT_TRUE(files.createDirectory(dir.path("a/b")).error().startsWith(
        "failed to create directory at path: "));
}

TEST_F(FileSystemTest, EveryOperationChecksTheScope) {
    // A scope with nothing allowed makes every operation fail with the same "forbidden path"
    // message, and the file's content stays unchanged.
    PathScope empty{Qt::CaseSensitive};
    FileSystem refused{empty};
    const QString note = dir.write("n.md", "x");
    const QString expected = "forbidden path: " + note;
    EXPECT_EQ(refused.listDirectory(note).error(), expected);
    EXPECT_EQ(refused.readFile(note).error(), expected);
    EXPECT_EQ(refused.writeTextFile(note, "y").error(), expected);
    EXPECT_EQ(refused.createDirectory(note).error(), expected);
    EXPECT_EQ(dir.read("n.md"), "x");
}
