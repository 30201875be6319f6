/*
 * Tests how the link graph is built. LinkGraphBuilder resolves link names to notes and gives one
 * node per note and one link record per occurrence. The store feeds it a just-saved note's text,
 * else a non-empty tab text, else the file. Further cases check that an unreadable note keeps its
 * node without logging, and that createFolder, toggleFavorite and loadFiles leave the graph alone
 * while switching to the graph view recomputes it.
 */
#include "store_fixture.h"

#include "store/link_graph.h"

using namespace zorel::store;
using namespace zorel::testing;

TEST(LinkGraphBuilder, TheLaterNamesakeInAllFilesOwnsTheNameAndSelfLinksAreDropped) {
    const auto note = [](const QString& name, const QString& path) {
        FileEntry entry;
        entry.name = name;
        entry.path = path;
        return entry;
    };
    const QList<FileEntry> notes{note("Alpha.md", "/v/A/Alpha.md"),
                                 note("alpha.md", "/v/B/alpha.md"), note("Beta.md", "/v/Beta.md"),
                                 note("ALPHA.md", "/v/ALPHA.md")};
    LinkGraphBuilder builder(notes);
    // Names match without ".md" and ignoring case. "Alpha" and "ALPHA" both go to /v/ALPHA.md, the
    // last of the three namesakes in notes. "beta" is Beta.md itself and is dropped as a
    // self-link. "nothing" and "" match no note.
    builder.addLinks("/v/Beta.md", {"Alpha", "beta", "nothing", "", "ALPHA"});
    builder.addLinks("/v/ALPHA.md", {"alpha", "Beta"});
    const GraphData graph = builder.take();
    // All four notes get a node, including the two that lost the name.
    EXPECT_EQ(graph.nodes.size(), 4);
    // A node's label is its file name without ".md", so the second note is labelled "alpha".
    EXPECT_EQ(graph.nodes[1], (GraphNode{"/v/B/alpha.md", "alpha"}));
    EXPECT_EQ(graph.links, (QList<GraphLink>{{"/v/Beta.md", "/v/ALPHA.md"},
                                             {"/v/Beta.md", "/v/ALPHA.md"},
                                             {"/v/ALPHA.md", "/v/Beta.md"}}));
}

TEST_F(StoreTest, EveryLinkOccurrenceIsARecordAndATopLevelNoteWinsOverItsNamesake) {
    dir.write("vault/Alpha.md", "[[Alpha]] links to itself");
    dir.write("vault/Projects/Alpha.md", "[[Alpha]]");
    // "[[ alpha ]]" with spaces and "[[ALPHA|see here]]" with display text both resolve, while
    // Nowhere adds nothing. The top-level Alpha's link to itself is dropped.
    dir.write("vault/Projects/Plan.md", "[[Alpha]] [[ alpha ]] [[ALPHA|see here]] [[Nowhere]]");
    openVault();
    const QString top = vault + "/Alpha.md";
    EXPECT_EQ(links(), (QList<GraphLink>{{vault + "/Projects/Alpha.md", top},
                                         {vault + "/Projects/Plan.md", top},
                                         {vault + "/Projects/Plan.md", top},
                                         {vault + "/Projects/Plan.md", top}}));
    // The top-level Alpha comes after the folder's notes, so as the later namesake it owns the
    // name.
    EXPECT_EQ(state().graphData.nodes, (QList<GraphNode>{{vault + "/Projects/Alpha.md", "Alpha"},
                                                         {vault + "/Projects/Plan.md", "Plan"},
                                                         {top, "Alpha"}}));
}

TEST_F(StoreTest, ATabsTextIsPreferredToTheFileUnlessItIsEmpty) {
    dir.write("vault/Alpha.md", "");
    dir.write("vault/Beta.md", "[[Alpha]]");
    dir.write("vault/Gamma.md", "[[Alpha]]");
    openVault();
    run(store->openFile(vault + "/Beta.md"));
    run(store->openFile(vault + "/Gamma.md"));
    // Beta's tab text replaces its file. Gamma's tab text is empty, so its file's "[[Alpha]]" is
    // used instead, leaving only Gamma→Alpha.
    store->update([&](const VaultState& current) -> std::optional<VaultStatePatch> {
        auto contents = current.tabContents;
        contents[vault + "/Beta.md"] = "no links any more";
        contents[vault + "/Gamma.md"] = "";
        VaultStatePatch patch;
        patch.tabContents = contents;
        return patch;
    });
    run(store->loadGraphData());
    EXPECT_EQ(links(), (QList<GraphLink>{{vault + "/Gamma.md", vault + "/Alpha.md"}}));
}

TEST_F(StoreTest, AJustSavedTextIsUsedEvenWhenEmpty) {
    dir.write("vault/Alpha.md", "");
    dir.write("vault/Beta.md", "[[Alpha]]");
    openVault();
    ASSERT_EQ(links().size(), 1);
    // An empty saved text still replaces the file, unlike an empty tab text. The second call's two
    // occurrences give two records.
    run(store->loadGraphData(SavedNote{vault + "/Beta.md", ""}));
    EXPECT_TRUE(links().isEmpty());
    run(store->loadGraphData(SavedNote{vault + "/Beta.md", "[[alpha]][[alpha]]"}));
    EXPECT_EQ(links().size(), 2);
}

TEST_F(StoreTest, AnUnreadableNoteKeepsItsNodeAndLosesItsLinksSilently) {
    dir.write("vault/Alpha.md", "[[Beta]]");
    dir.write("vault/Beta.md", "[[Alpha]]");
    LogCapture log;
    // Alpha's read fails, so it keeps its node but contributes no links and nothing is logged.
    // Beta→Alpha, read from Beta, remains.
    host.failingReads = {vault + "/Alpha.md"};
    openVault();
    EXPECT_EQ(state().graphData.nodes.size(), 2);
    EXPECT_EQ(links(), (QList<GraphLink>{{vault + "/Beta.md", vault + "/Alpha.md"}}));
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST_F(StoreTest, OnlyOpeningSavingAndShowingTheGraphRecomputeIt) {
    dir.write("vault/Alpha.md", "x");
    openVault();
    GraphData graph = state().graphData;
    ASSERT_EQ(graph.nodes.size(), 1);
    EXPECT_TRUE(links().isEmpty());

    run(store->createFolder("Folder"));
    store->toggleFavorite(vault + "/Alpha.md");
    settle();
    run(store->loadFiles());
    // None of these three calls recomputed the graph.
    EXPECT_TRUE(state().graphData.sameRecordsAs(graph));

    store->setViewMode(ViewMode::Graph);
    settle();
    EXPECT_FALSE(state().graphData.sameRecordsAs(graph));
    graph = state().graphData;
    // Nothing changed on disk between the two switches, so the second false can only come from a
    // fresh recompute. Being already in Graph mode does not skip it.
    store->setViewMode(ViewMode::Graph);
    settle();
    EXPECT_FALSE(state().graphData.sameRecordsAs(graph));
}
