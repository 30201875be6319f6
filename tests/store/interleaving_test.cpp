/*
 * Tests orderings of overlapping asynchronous store operations. A Gate listed in host.heldReads or
 * host.heldWrites holds the read or write of that path until gate.open(). A test can therefore
 * start a coroutine, change state while it is parked, then release it. QCoro::waitFor and settle()
 * drain the remaining work before the checks.
 */
#include "store_fixture.h"

using namespace zorel::store;
using namespace zorel::testing;

TEST_F(StoreTest, TwoOverlappingOpensOfOneNoteLeaveOneTab) {
    dir.write("vault/P.md", "p");
    dir.write("vault/Q.md", "q");
    openVault();
    Gate gate;
    run(store->openFile(vault + "/Q.md"));
    host.heldReads = {{vault + "/P.md", &gate}};
    auto first = store->openFile(vault + "/P.md");
    auto second = store->openFile(vault + "/P.md");
    // Both opens are parked at the read, so each looks for an existing tab before either has added
    // one. Afterwards P must still appear once, after Q.
    EXPECT_EQ(gate.waiting(), 2); // both read before either has added its tab
    gate.open();
    QCoro::waitFor(first);
    QCoro::waitFor(second);
    settle();
    EXPECT_EQ(tabPaths(), QStringList({vault + "/Q.md", vault + "/P.md"}));
    EXPECT_EQ(state().activeTab, vault + "/P.md");
}

TEST_F(StoreTest, ASaveThatCompletesAfterItsTabClosedRecordsItsTextForTheNextOpen) {
    dir.write("vault/P.md", "old");
    openVault();
    run(store->openFile(vault + "/P.md"));
    Gate gate;
    host.heldWrites = {{vault + "/P.md", &gate}};
    auto saving = store->saveFile(vault + "/P.md", "new [[P]]");
    // The tab closes while the write is held, and its text leaves tabContents before the save
    // finishes.
    store->closeTab(vault + "/P.md");
    EXPECT_FALSE(state().tabContents.contains(vault + "/P.md"));
    gate.open();
    QCoro::waitFor(saving);
    settle();
    EXPECT_TRUE(state().tabs.isEmpty());
    // The finished save records its text in tabContents without reopening the tab. The next open
    // then takes that text, and host.reads stays unchanged.
    EXPECT_EQ(state().tabContents.value(vault + "/P.md"), "new [[P]]");

    const int readsBefore = host.reads;
    run(store->openFile(vault + "/P.md"));
    EXPECT_EQ(store->activeContent(), "new [[P]]");
    EXPECT_EQ(host.reads, readsBefore); // the recorded text, not a read of the file
}

TEST_F(StoreTest, AGraphRecomputeThatFinishesAfterANewerOneIsDiscarded) {
    dir.write("vault/Alpha.md", "");
    dir.write("vault/Beta.md", "[[Alpha]]");
    openVault();
    Gate gate;
    host.heldReads = {{vault + "/Beta.md", &gate}};
    // The older recompute is parked on Beta's read. The newer one, given Beta's saved text "no
    // link", ends first with no links. The older result, which would hold Beta→Alpha from disk,
    // must not replace it.
    auto older = store->loadGraphData();
    host.heldReads.clear();
    QCoro::waitFor(store->loadGraphData(SavedNote{vault + "/Beta.md", "no link"}));
    EXPECT_TRUE(links().isEmpty());
    gate.open();
    QCoro::waitFor(older);
    EXPECT_TRUE(links().isEmpty());
}

TEST_F(StoreTest, AnEditThatLandsDuringARecomputeIsSeenByTheNotesReadAfterIt) {
    dir.write("vault/Alpha.md", "");
    dir.write("vault/Beta.md", "");
    openVault();
    run(store->openFile(vault + "/Beta.md"));
    Gate gate;
    host.heldReads = {{vault + "/Alpha.md", &gate}};
    auto computing = store->loadGraphData();
    // While Alpha is being read, Beta's tab text changes.
    store->update([&](const VaultState& current) -> std::optional<VaultStatePatch> {
        auto contents = current.tabContents;
        contents[vault + "/Beta.md"] = "[[Alpha]]";
        VaultStatePatch patch;
        patch.tabContents = contents;
        return patch;
    });
    gate.open();
    QCoro::waitFor(computing);
    EXPECT_EQ(links(), (QList<GraphLink>{{vault + "/Beta.md", vault + "/Alpha.md"}}));
}
