/*
 * Exercises the store's tab operations on the StoreTest fixture. Opening reads a note into a tab
 * and switches to the editor. Opening a note that is already open reuses its stored text. Closing
 * a tab activates a neighbour, and unreadable notes open empty. Each test writes files into the
 * temporary vault, opens the vault and then calls the store through run(), so every operation it
 * started has finished before the checks.
 */
#include "store_fixture.h"

using namespace zorel::store;
using namespace zorel::testing;

TEST_F(StoreTest, OpeningAddsATabWithTheTextAndActivatesTheEditor) {
    dir.write("vault/Plan.md", "# Plan\n");
    openVault();
    // The graph view is set first, so the later Editor check shows that opening switched the mode.
    store->setViewMode(ViewMode::Graph);
    run(store->openFile(vault + "/Plan.md"));
    ASSERT_EQ(state().tabs.size(), 1);
    EXPECT_EQ(state().tabs[0].label, "Plan");
    EXPECT_EQ(state().activeTab, vault + "/Plan.md");
    EXPECT_EQ(store->activeContent(), "# Plan\n");
    EXPECT_EQ(state().viewMode, ViewMode::Editor);
}

TEST_F(StoreTest, OpeningAnOpenNoteActivatesItWithoutReadingOrMovingAndRecomputesTheGraph) {
    dir.write("vault/P.md", "p");
    dir.write("vault/Q.md", "q");
    openVault();
    run(store->openFile(vault + "/P.md"));
    run(store->openFile(vault + "/Q.md"));
    // After this, the disk holds a link to Q, but the store's tab still holds "p". The checks
    // below show no links and no extra reads, so the recompute used the tab texts. The graph
    // records still differ from before, so a recompute did happen.
    dir.write("vault/P.md", "[[Q]]"); // changed behind the store's back
    const GraphData before = state().graphData;
    const int readsBefore = host.reads;

    run(store->openFile(vault + "/P.md"));
    EXPECT_EQ(tabPaths(), QStringList({vault + "/P.md", vault + "/Q.md"}));
    EXPECT_EQ(state().activeTab, vault + "/P.md");
    EXPECT_EQ(store->activeContent(), "p");
    EXPECT_FALSE(state().graphData.sameRecordsAs(before));
    // The recompute used the tab texts: neither open note was read from disk.
    EXPECT_EQ(host.reads, readsBefore);
    EXPECT_TRUE(links().isEmpty());
}

TEST_F(StoreTest, ClosingATabActivatesItsLeftNeighbourOrTheNewFirst) {
    // Each row gives the active tab, the tab closed, the tab expected active afterwards and the
    // remaining order. Closing the active last tab R activates its left neighbour Q. Closing the
    // first tab P activates the new first, Q. Closing a tab that is not active, Q while R is
    // active, keeps R active.
    const struct {
        const char* active;
        const char* closed;
        std::optional<const char*> activeAfter;
        QStringList tabsAfter;
    } cases[] = {
        {"R", "R", "Q", {"P", "Q"}},
        {"P", "P", "Q", {"Q", "R"}},
        {"R", "Q", "R", {"P", "R"}},
        {"Q", "Q", "P", {"P", "R"}},
    };
    for (const char* name : {"P", "Q", "R"})
        dir.write(QString("vault/%1.md").arg(name), name);
    openVault();
    const auto pathOf = [&](const char* name) { return vault + "/" + name + ".md"; };
    for (const auto& c : cases) {
        // Each row reopens all three notes so the tabs start as P, Q, R. The loop at the end
        // closes all three again.
        for (const char* name : {"P", "Q", "R"})
            run(store->openFile(pathOf(name)));
        store->setActiveTab(pathOf(c.active));
        store->closeTab(pathOf(c.closed));

        QStringList expectedTabs;
        for (const QString& name : c.tabsAfter)
            expectedTabs << pathOf(qPrintable(name));
        EXPECT_EQ(tabPaths(), expectedTabs) << c.active << " " << c.closed;
        EXPECT_EQ(state().activeTab, pathOf(*c.activeAfter)) << c.active << " " << c.closed;
        EXPECT_FALSE(state().tabContents.contains(pathOf(c.closed)));
        for (const char* name : {"P", "Q", "R"})
            store->closeTab(pathOf(name));
    }
}

TEST_F(StoreTest, ClosingTheLastTabLeavesNoActiveTabAndTheViewModeAsItWas) {
    dir.write("vault/P.md", "p");
    openVault();
    run(store->openFile(vault + "/P.md"));
    store->setViewMode(ViewMode::Graph);
    settle();
    store->closeTab(vault + "/P.md");
    EXPECT_TRUE(state().tabs.isEmpty());
    // activeTab is an optional, and an empty one means no tab is active.
    EXPECT_FALSE(state().activeTab);
    EXPECT_TRUE(state().tabContents.isEmpty());
    EXPECT_EQ(state().viewMode, ViewMode::Graph);
}

TEST_F(StoreTest, ReopeningAClosedNoteReadsTheFileAgain) {
    dir.write("vault/P.md", "first");
    openVault();
    run(store->openFile(vault + "/P.md"));
    store->closeTab(vault + "/P.md");
    dir.write("vault/P.md", "second");
    run(store->openFile(vault + "/P.md"));
    EXPECT_EQ(store->activeContent(), "second");
}

TEST_F(StoreTest, AnUnreadableNoteOpensEmptyWithoutALogEntry) {
    LogCapture log;
    openVault();
    run(store->openFile(vault + "/missing.md"));
    // One path is missing inside the vault and the other lies outside the granted vault folder.
    // Both still open as tabs. The "absent" default tells a stored empty text apart from no entry
    // at all.
    run(store->openFile(dir.path("outside.md")));
    EXPECT_EQ(tabPaths(), QStringList({vault + "/missing.md", dir.path("outside.md")}));
    EXPECT_EQ(state().tabContents.value(vault + "/missing.md", "absent"), "");
    EXPECT_TRUE(log.entries().isEmpty());
    // Opening a missing note must not create the file.
    EXPECT_FALSE(QFileInfo::exists(vault + "/missing.md"));
}

TEST_F(StoreTest, TextIsDecodedLeniently) {
    // The file starts with a UTF-8 byte order mark and contains one invalid byte. The expected
    // text drops the mark and turns the invalid byte into U+FFFD.
    dir.write("vault/bom.md", "\xEF\xBB\xBFok \xFF end");
    openVault();
    run(store->openFile(vault + "/bom.md"));
    EXPECT_EQ(store->activeContent(), QString("ok \uFFFD end"));
}

TEST_F(StoreTest, ImmediateOperationsChangeOnlyTheirFields) {
    // No vault is open here. These setters take effect at once, so the checks follow without
    // run().
    store->setSidebarOpen(false);
    EXPECT_FALSE(state().isSidebarOpen);
    store->setViewMode(ViewMode::Graph);
    EXPECT_EQ(state().viewMode, ViewMode::Graph);
    store->setActiveTab("/v/x.md");
    EXPECT_EQ(state().activeTab, "/v/x.md");
    // Setting the active tab also switches the view back to the editor, even for a path that has
    // no tab. The sidebar flag stays as it was set.
    EXPECT_EQ(state().viewMode, ViewMode::Editor);
    EXPECT_FALSE(state().isSidebarOpen);
}
