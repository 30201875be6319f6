/*
 * Tests the vault scan, which setVaultPath and loadFiles use to build the folder tree (files) and
 * the flat list of notes (allFiles). The tests cover sort order, which entries are skipped,
 * failures and overlapping scans. Failures are injected through FaultyHost's per-path sets, and
 * the logged messages are read through LogCapture.
 */
#include "store_fixture.h"

#include <QFile>

using namespace zorel::store;
using namespace zorel::testing;

TEST_F(StoreTest, FoldersSortFirstAndTheirNotesComeFirstInAllFiles) {
    dir.write("vault/B/y.md");
    dir.write("vault/A/x.md");
    dir.write("vault/b.md");
    dir.write("vault/a.md");
    openVault();
    // At each level folders come before files, each group sorted by name. allFiles follows the
    // tree depth-first: x.md in A, y.md in B, then the top-level a.md and b.md.
    EXPECT_EQ(names(state().files), QStringList({"A", "B", "a.md", "b.md"}));
    EXPECT_EQ(names(state().allFiles), QStringList({"x.md", "y.md", "a.md", "b.md"}));
    EXPECT_EQ(state().files[0].path, vault + "/A");
    EXPECT_TRUE(state().files[0].is_dir);
    EXPECT_EQ(state().files[0].children[0].path, vault + "/A/x.md");
    EXPECT_EQ(state().allFiles[0].path, vault + "/A/x.md");
}

TEST_F(StoreTest, NamesSortCaseInsensitivelyFirstAndDigitByDigit) {
    for (const char* name : {"Banana.md", "apple.md", "Note 2.md", "Note 10.md", "cherry.md"})
        dir.write(QString("vault/") + name);
    openVault();
    // Case is ignored, so apple, Banana and cherry sort alphabetically. Digits are compared one
    // character at a time, and '1' is less than '2', so "Note 10" precedes "Note 2".
    EXPECT_EQ(names(state().files),
              QStringList({"apple.md", "Banana.md", "cherry.md", "Note 10.md", "Note 2.md"}));
}

TEST_F(StoreTest, HiddenEntriesAndFilesThatAreNoNotesAreLeftOut) {
    // Names starting with a dot are skipped, whether folders or files. Only a lower-case ".md"
    // counts as a note, so Readme.MD is left out. Folders are kept even when they are empty or
    // hold no notes.
    dir.write("vault/.git/HEAD.md");
    dir.write("vault/.DS_Store");
    dir.write("vault/.hidden.md");
    dir.write("vault/Readme.MD");
    dir.write("vault/notes.txt");
    dir.write("vault/only-text/notes.txt");
    dir.mkdir("vault/empty");
    dir.write("vault/note.md");
    openVault();
    EXPECT_EQ(names(state().files), QStringList({"empty", "only-text", "note.md"}));
    EXPECT_TRUE(state().files[1].children.isEmpty());
    EXPECT_EQ(names(state().allFiles), QStringList{"note.md"});
}

TEST_F(StoreTest, AnEmptyVaultGivesNoEntriesAndNoGraph) {
    openVault();
    EXPECT_EQ(state().vaultPath, vault);
    EXPECT_TRUE(state().files.isEmpty());
    EXPECT_TRUE(state().allFiles.isEmpty());
    EXPECT_TRUE(state().graphData.nodes.isEmpty());
}

TEST_F(StoreTest, ALinkToAFolderIsNotFollowed) {
    dir.write("vault/real/n.md");
    // "loop" links the vault into itself, and following it would recurse without end. The expected
    // list leaves the folder link out entirely but keeps alias.md, a link to a note file.
    ASSERT_TRUE(QFile::link(vault, vault + "/loop"));
    ASSERT_TRUE(QFile::link(vault + "/real/n.md", vault + "/alias.md"));
    openVault();
    EXPECT_EQ(names(state().files), QStringList({"real", "alias.md"}));
}

TEST_F(StoreTest, OneFailingListingOrJoinLeavesTheTreeAsItWas) {
    dir.write("vault/a.md");
    openVault();
    const QList<FileEntry> before = state().files;
    dir.write("vault/sub/deeper/b.md");
    dir.write("vault/c.md");

    LogCapture log;
    // A listing failure deep in a subtree fails the whole scan rather than dropping that subtree,
    // so the earlier tree stays. A failed join for c.md does the same. Each failure logs one entry
    // that carries the host's error text.
    host.failingLists = {vault + "/sub/deeper"};
    run(store->loadFiles());
    EXPECT_EQ(state().files, before);
    host.failingLists.clear();
    host.failingJoins = {"c.md"};
    run(store->loadFiles());
    EXPECT_EQ(state().files, before);
    EXPECT_EQ(log.entries(),
              QStringList({"loadFiles error: injected list failure: " + vault + "/sub/deeper",
                           "loadFiles error: injected join failure: c.md"}));
}

TEST_F(StoreTest, AFailedFirstScanLeavesTheTreeEmptyAndLogsTheHostError) {
    LogCapture log;
    // The missing folder's listing fails with the real host's error, whose message prefix is
    // checked below. Only one entry is logged.
    run(store->setVaultPath(vault + "/missing"));
    EXPECT_TRUE(state().files.isEmpty());
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries()[0].startsWith(
        "loadFiles error: failed to read directory at path: " + vault + "/missing with error: "));
}

TEST_F(StoreTest, WithoutAVaultNothingIsScannedOrCreated) {
    run(store->loadFiles());
    run(store->createFile("Untitled"));
    run(store->createFolder("Folder"));
    EXPECT_TRUE(state().files.isEmpty());
    EXPECT_TRUE(state().tabs.isEmpty());
    EXPECT_TRUE(QDir(vault).isEmpty());
}

TEST_F(StoreTest, AnOlderScanThatFinishesLastIsDiscarded) {
    dir.write("vault/a.md");
    openVault();
    Gate gate;
    host.heldLists = {{vault, &gate}};
    // The older scan starts and waits at the gate on the vault root's listing. Clearing heldLists
    // then lets the newer scan run to completion.
    auto older = store->loadFiles();
    dir.write("vault/b.md");
    host.heldLists.clear();
    QCoro::waitFor(store->loadFiles());
    EXPECT_EQ(names(state().allFiles), QStringList({"a.md", "b.md"}));

    QFile::remove(vault + "/b.md");
    // The older scan now finishes after the newer one. Its result without b.md must be discarded,
    // so allFiles still contains b.md.
    gate.open(); // the older scan now lists a vault without b.md
    QCoro::waitFor(older);
    EXPECT_EQ(names(state().allFiles), QStringList({"a.md", "b.md"}));
}
