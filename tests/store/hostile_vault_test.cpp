/*
 * Runs the store against vaults built to trip it up: a symlink leading out of the vault, a FIFO
 * named as a note, a note name at the file-name length limit, and folder chains as deep as a path
 * may be and deeper. Each test expects the store to log a precise error or carry on, with nothing
 * written outside, nothing blocking and every scan ending. systemError builds the expected tail of
 * an OS error, which is strerror text plus the errno, so whole log lines can be compared.
 */
#include "store_fixture.h"

#include "support/folder_chain.h"
#include "support/unprivileged.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

using namespace zorel::store;
using namespace zorel::testing;

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code)) + QStringLiteral(" (os error %1)").arg(code);
}

// Lists hidden and system entries too, leaving out only . and .., so an emptiness check also
// catches dot-files.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

TEST_F(StoreTest, NamesTypedInTheSidebarCannotReachOutsideThroughALink) {
    dir.mkdir("outside");
    // vault/link points to a folder outside the vault. Names typed through it must be refused, and
    // the logged path shows ".md" added to the file but not to the folder.
    QFile::link(dir.path("outside"), vault + "/link");
    openVault();
    LogCapture log;
    run(store->createFile("link/evil"));
    run(store->createFolder("link/made"));
    EXPECT_EQ(log.entries(),
              QStringList({"createFile error: forbidden path: " + vault + "/link/evil.md",
                           "createFolder error: forbidden path: " + vault + "/link/made"}));
    // The outside folder stays empty and no tab opened, so the refused creates left no trace.
    EXPECT_TRUE(entriesOf(dir.path("outside")).isEmpty());
    EXPECT_TRUE(state().tabs.isEmpty());
}

TEST_F(StoreTest, AFifoNamedLikeANoteNeitherShowsNorBlocksAnything) {
    // Opening a FIFO for reading blocks until a writer appears, so any unguarded read of it would
    // hang the test.
    ASSERT_EQ(::mkfifo((vault + "/pipe.md").toUtf8().constData(), 0644), 0);
    QFile::link(vault + "/pipe.md", vault + "/pipe-link.md");
    dir.write("vault/Alpha.md", "[[Beta]]");
    dir.write("vault/Beta.md", "b");
    openVault();
    // The FIFO itself is not listed, while the symlink to it is listed under its own name.
    EXPECT_EQ(names(state().files), QStringList({"Alpha.md", "Beta.md", "pipe-link.md"}));

    // Every recompute reads every note: the link to the FIFO is refused, not waited on.
    run(store->openFile(vault + "/pipe-link.md"));
    EXPECT_EQ(store->activeContent(), "");
    // Each save recomputes the graph by reading every note. The final text and both links
    // (Alpha→Beta, Beta→Alpha) show that no recompute stalled on the link.
    for (int save = 0; save < 3; ++save) {
        const auto saved =
            run(store->saveFile(vault + "/Beta.md", QString("[[Alpha]] %1").arg(save)));
        EXPECT_TRUE(saved.ok());
    }
    EXPECT_EQ(dir.read("vault/Beta.md"), "[[Alpha]] 2");
    EXPECT_EQ(links().size(), 2);
}

TEST_F(StoreTest, ANoteWithTheLongestNameIsCreatedAndSavedAndALongerOneIsRefused) {
    openVault();
    const QString longest = QString(252, u'n'); // with ".md", the system's 255 bytes
    run(store->createFile(longest));
    ASSERT_EQ(state().activeTab, vault + "/" + longest + ".md");
    EXPECT_TRUE(run(store->saveFile(vault + "/" + longest + ".md", "saved")).ok());
    EXPECT_EQ(dir.read("vault/" + longest + ".md"), "saved");

    LogCapture log;
    // 253 bytes plus ".md" makes 256 bytes, one over the limit. A name already ending in ".md"
    // gets no second extension, so the refused path is tooLong itself.
    const QString tooLong = QString(253, u'n') + ".md";
    run(store->createFile(tooLong));
    EXPECT_EQ(log.entries(),
              QStringList("createFile error: failed to open file at path: " + vault + "/" +
                          tooLong + " with error: " + systemError(ENAMETOOLONG)));
    // Only the 255-byte note exists, so the refused create made no file.
    EXPECT_EQ(entriesOf(vault), QStringList{longest + ".md"});
}

TEST_F(StoreTest, ADeepVaultIsScannedAndOneDeeperThanAPathMayBeIsRefused) {
    // As deep as a path may be long here (a thousand levels where paths reach 4,096 bytes).
    const int depth = std::min(1000, int(PATH_MAX - vault.size() - 16) / 2);
    ASSERT_TRUE(makeFolderChain(vault, depth, "d", "deep.md", "[[top]]"));
    dir.write("vault/top.md", "");
    openVault();
    ASSERT_EQ(state().allFiles.size(), 2);
    const QString deep = state().allFiles[0].path;
    EXPECT_EQ(deep, vault + QString("/d").repeated(depth) + "/deep.md");
    EXPECT_EQ(links(), (QList<GraphLink>{{deep, vault + "/top.md"}}));

    // Past the system's limit on a path's length no path reaches the deepest folders: the
    // scan ends with an error instead of a hang.
    const QString deeper = dir.mkdir("deeper");
    // 25 levels of a 200-byte name plus a separator each come to 25 × 201 = 5,025 bytes.
    ASSERT_TRUE(makeFolderChain(deeper, 25, QByteArray(200, 'd'))); // 5,000 bytes deep
    // The runtime's scope is widened to deeper and all its subfolders before the vault is switched
    // there.
    runtime->scope.allowFolder(deeper, zorel::host::Subfolders::Included);
    LogCapture log;
    run(store->setVaultPath(deeper));
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries()[0].startsWith("loadFiles error: failed to read directory at path: "));
    EXPECT_TRUE(log.entries()[0].endsWith(" with error: " + systemError(ENAMETOOLONG)));
    removeFolderTree(deeper);
    removeFolderTree(vault + "/d");
}
