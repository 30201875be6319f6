/*
 * Tests saving and creating notes and folders through the store. A save writes the file, updates
 * the tab text and recomputes the graph from the saved text, while a failed save changes none of
 * these. createFile appends ".md" unless the name ends in lowercase ".md", writes a "# name"
 * heading, rescans and opens the note. It opens an existing note unchanged and refuses paths
 * outside the vault. createFolder opens nothing and fails on a name already taken. Each failure
 * reaches the log as "<operation> error: " followed by the Status's error text.
 */
#include "store_fixture.h"

using namespace zorel::store;
using namespace zorel::testing;
using zorel::host::Status;

TEST_F(StoreTest, SavingWritesCachesAndRecomputesWithTheSavedText) {
    dir.write("vault/Alpha.md", "a");
    dir.write("vault/Beta.md", "b");
    openVault();
    run(store->openFile(vault + "/Beta.md"));
    // The lowercase "[[alpha]]" finds Alpha.md, and the "✓" must come back unchanged from the
    // file.
    EXPECT_TRUE(run(store->saveFile(vault + "/Beta.md", "see [[alpha]] ✓")).ok());
    EXPECT_EQ(dir.read("vault/Beta.md"), "see [[alpha]] ✓");
    EXPECT_EQ(store->activeContent(), "see [[alpha]] ✓");
    EXPECT_EQ(links(), (QList<GraphLink>{{vault + "/Beta.md", vault + "/Alpha.md"}}));
}

TEST_F(StoreTest, AFailedSaveKeepsTheCachedTextAndTheGraphAndLogs) {
    dir.write("vault/Alpha.md", "a");
    dir.write("vault/Beta.md", "b");
    openVault();
    run(store->openFile(vault + "/Beta.md"));
    const GraphData graph = state().graphData;
    LogCapture log;
    // The write of Beta alone fails, and its status text must reach both the caller and the log
    // unaltered.
    host.failingWrites = {vault + "/Beta.md"};
    const Status saved = run(store->saveFile(vault + "/Beta.md", "[[Alpha]]"));
    EXPECT_EQ(saved.error(), "injected write failure: " + vault + "/Beta.md");
    // The tab keeps its last good text "b", and the file is untouched.
    EXPECT_EQ(store->activeContent(), "b");
    EXPECT_TRUE(state().graphData.sameRecordsAs(graph));
    EXPECT_EQ(log.entries(),
              QStringList{"saveFile error: injected write failure: " + vault + "/Beta.md"});
    EXPECT_EQ(dir.read("vault/Beta.md"), "b");
}

TEST_F(StoreTest, CreateFileWritesAHeadingRescansAndOpens) {
    const struct {
        QString name;
        QString file;
        QByteArray content;
    } cases[] = {
        {"Untitled", "Untitled.md", "# Untitled\n\n"},
        {"Ideas.md", "Ideas.md", "# Ideas\n\n"},
        {"Plan.MD", "Plan.MD.md", "# Plan.MD\n\n"},
    };
    openVault();
    for (const auto& c : cases) {
        run(store->createFile(c.name));
        EXPECT_EQ(dir.read("vault/" + c.file), c.content) << c.name.toStdString();
        EXPECT_EQ(state().activeTab, vault + "/" + c.file);
        EXPECT_EQ(store->activeContent(), QString::fromUtf8(c.content));
    }
    // "# Untitled\n\n" is 2 + 8 + 2 = 12 bytes.
    EXPECT_EQ(dir.read("vault/Untitled.md").size(), 12);
    // The notes are listed in name order, not the order they were created in.
    EXPECT_EQ(names(state().allFiles), QStringList({"Ideas.md", "Plan.MD.md", "Untitled.md"}));
    EXPECT_EQ(state().graphData.nodes.size(), 3);
}

TEST_F(StoreTest, CreateFileNeverReplacesAnExistingNote) {
    openVault();
    run(store->createFile("Untitled"));
    run(store->saveFile(vault + "/Untitled.md", "my words"));
    store->closeTab(vault + "/Untitled.md");
    // This note is written behind the store's back, so it is on disk but not yet in the scanned
    // tree.
    dir.write("vault/Hidden from tree.md", "kept");

    LogCapture log;
    // Finding the note there is no failure: it opens as it is.
    EXPECT_TRUE(run(store->createFile("Untitled")).ok());
    EXPECT_TRUE(run(store->createFile("Hidden from tree")).ok());
    EXPECT_EQ(dir.read("vault/Untitled.md"), "my words");
    EXPECT_EQ(dir.read("vault/Hidden from tree.md"), "kept");
    // Both notes open as tabs in call order, with their existing text.
    EXPECT_EQ(tabPaths(), QStringList({vault + "/Untitled.md", vault + "/Hidden from tree.md"}));
    EXPECT_EQ(state().tabContents.value(vault + "/Untitled.md"), "my words");
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST_F(StoreTest, CreateFileThatCannotBeWrittenLogsAndChangesNothing) {
    dir.mkdir("vault/Taken.md"); // a folder in the way: neither writable nor readable
    openVault();
    const QList<FileEntry> tree = state().files;
    LogCapture log;
    const Status taken = run(store->createFile("Taken"));
    // The second argument names a parent folder that does not exist.
    run(store->createFile("x", vault + "/no-such-folder"));
    // "../escape" resolves to escape.md beside the vault, and the error shows that resolved path.
    const Status escape = run(store->createFile("../escape"));
    // The caller hears what the log says.
    EXPECT_FALSE(taken.ok());
    EXPECT_EQ(escape.error(), "forbidden path: " + dir.path("escape.md"));
    EXPECT_TRUE(state().tabs.isEmpty());
    // After all three failures the tree is exactly as scanned.
    EXPECT_EQ(state().files, tree);
    ASSERT_EQ(log.entries().size(), 3);
    EXPECT_TRUE(log.entries()[0].startsWith(
        "createFile error: failed to open file at path: " + vault + "/Taken.md"));
    EXPECT_TRUE(log.entries()[1].startsWith(
        "createFile error: failed to open file at path: " + vault + "/no-such-folder/x.md"));
    EXPECT_EQ(log.entries()[2], "createFile error: forbidden path: " + dir.path("escape.md"));
    EXPECT_FALSE(QFileInfo::exists(dir.path("escape.md")));
}

TEST_F(StoreTest, CreateFolderAddsAnEmptyFolderAndOpensNothing) {
    openVault();
    EXPECT_TRUE(run(store->createFolder("Projects")).ok());
    EXPECT_EQ(names(state().files), QStringList{"Projects"});
    EXPECT_TRUE(state().tabs.isEmpty());

    LogCapture log;
    const Status again = run(store->createFolder("Projects"));
    // Comparing the Status with the log shows the log line is "createFolder error: " followed by
    // the same text.
    EXPECT_EQ("createFolder error: " + again.error(), log.entries().value(0));
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries()[0].startsWith("createFolder error: failed to create directory at "
                                            "path: " +
                                            vault + "/Projects with error: "));
}
