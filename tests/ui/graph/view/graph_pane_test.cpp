#include "workspace_fixture.h"

#include "async/detach.h"
#include "ui/graph/graph_view.h"
#include "ui/graph/layout/graph_records.h"
#include "ui/palette/command_palette.h"
#include "ui/sidebar/sidebar.h"
#include "ui/workspace/graph_pane.h"

#include <QMouseEvent>

using namespace zorel;
using namespace zorel::testing;
using store::ViewMode;
using ui::graph::GraphView;

namespace {

class GraphPaneTest : public WorkspaceFixture {
protected:
    void showGraph() {
        store->setViewMode(ViewMode::Graph);
        QCoreApplication::processEvents();
    }
    void click(GraphView& view, QPointF at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &release);
    }
};

TEST_F(GraphPaneTest, HeaderCountsNotesAndEveryLinkIncludingRepeats) {
    vault.write("A.md", "See [[B]] and again [[B]].\n");
    vault.write("B.md", "Back to [[A]].\n");
    vault.write("C.md", "Alone.\n");
    openVault();
    showGraph();
    EXPECT_EQ(workspace->graphPane()->headerText(),
              QStringLiteral("Knowledge Graph — 3 notes, %1 connections")
                  .arg(store->state().graphData.links.size()));
    EXPECT_EQ(store->state().graphData.links.size(), 3);
    ASSERT_NE(workspace->graphView(), nullptr);
    EXPECT_EQ(workspace->graphView()->records()->links().size(), 3u);
}

TEST_F(GraphPaneTest, AnEmptyVaultReadsZeroNotesAndZeroConnections) {
    openVault();
    showGraph();
    EXPECT_EQ(workspace->graphPane()->headerText(),
              QStringLiteral("Knowledge Graph — 0 notes, 0 connections"));
    EXPECT_EQ(workspace->graphView()->scale(), 1);
}

TEST_F(GraphPaneTest, ClickingANodeOpensTheNoteInTheEditor) {
    vault.write("A.md", "Links to [[B]].\n");
    vault.write("B.md", "# B\n");
    openVault();
    showGraph();
    GraphView* view = workspace->graphView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(workspace->graphPane()->canvas(), view);
    const QString target = vault.path("B.md");
    const int node = view->records()->indexOf(target);
    ASSERT_GE(node, 0);
    // The layout runs on its own thread; the view draws what it published.
    ASSERT_TRUE(waitUntil([&] { return view->shown() != nullptr; }));

    click(*view, view->screenPosition(node));

    EXPECT_EQ(store->state().viewMode, ViewMode::Editor);
    settle();
    EXPECT_EQ(store->state().activeTab, target);
    // The full view goes with the graph mode.
    EXPECT_TRUE(waitUntil([&] { return workspace->graphView() == nullptr; }));
}

TEST_F(GraphPaneTest, BothViewsShareTheNodeRecordsUntilTheGraphIsRebuilt) {
    vault.write("A.md", "Links to [[B]].\n");
    vault.write("B.md", "# B\n");
    openVault();
    GraphView* mini = workspace->localGraphView();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->isMini());
    EXPECT_EQ(mini->parentWidget(), workspace->sidebar()->localGraphCanvas());
    showGraph();
    ASSERT_NE(workspace->graphView(), nullptr);
    const auto records = workspace->graphView()->records();
    EXPECT_EQ(mini->records(), records);
    EXPECT_EQ(records->nodeCount(), 2);

    zorel::async::detach(store->createFile(QStringLiteral("C")));
    settle();
    ASSERT_EQ(store->state().graphData.nodes.size(), 3);
    EXPECT_NE(mini->records(), records);
    EXPECT_EQ(mini->records()->nodeCount(), 3);
}

// While the palette blurs the workspace, both graph views keep their last picture, so the
// blur is not redone for every frame of the layout; they draw again once it has gone.
TEST_F(GraphPaneTest, ThePalettesBlurHoldsBothGraphViewsUntilItCloses) {
    vault.write("A.md", "Links to [[B]].\n");
    vault.write("B.md", "# B\n");
    openVault();
    showGraph();
    GraphView* views[] = {workspace->graphView(), workspace->localGraphView()};
    for (GraphView* view : views) {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->presentation(), GraphView::Presentation::Live);
    }
    auto& palette = *workspace->palette();
    palette.open();
    for (GraphView* view : views)
        EXPECT_EQ(view->presentation(), GraphView::Presentation::Held) << view->isMini();
    palette.close();
    palette.finishAnimations();
    for (GraphView* view : views)
        EXPECT_EQ(view->presentation(), GraphView::Presentation::Live) << view->isMini();
}

} // namespace

// Each view takes the size of its own area (the pane below its header, the sidebar panel
// below its label), follows it when the window is resized, and draws the graph's origin at
// its centre: a single note, which the layout keeps on the origin, shows there.
TEST_F(GraphPaneTest, BothViewsCentreTheGraphInTheirOwnArea) {
    vault.write("Only.md", "# Only\n");
    openVault();
    showGraph();
    GraphView* full = workspace->graphView();
    GraphView* mini = workspace->localGraphView();
    ASSERT_NE(full, nullptr);
    ASSERT_NE(mini, nullptr);
    const auto onOrigin = [](GraphView* view) {
        return view->shown() && view->shown()->nodeCount() == 1 && view->shown()->x[0] == 0 &&
               view->shown()->y[0] == 0;
    };
    ASSERT_TRUE(waitUntil([&] { return onOrigin(full) && onOrigin(mini); }));

    for (const QSize size : {QSize(1000, 700), QSize(1400, 900), QSize(700, 520)}) {
        window.resize(size);
        QCoreApplication::processEvents();
        SCOPED_TRACE(size.width());
        // The store may hand the views its graph once more (the layout then starts the node
        // from its spiral place again); it is back on the origin after a tick.
        ASSERT_TRUE(waitUntil([&] { return onOrigin(full) && onOrigin(mini); }));
        const QWidget* pane = workspace->graphPane();
        EXPECT_EQ(full->width(), pane->width());
        EXPECT_EQ(full->height(), pane->height() - 44);
        EXPECT_EQ(mini->size(), workspace->sidebar()->localGraphCanvas()->size());
        for (GraphView* view : {full, mini}) {
            const QPointF centre(view->width() / 2.0, view->height() / 2.0);
            EXPECT_EQ(view->screenPosition(0), centre);
            const QImage drawn = view->grab().toImage();
            const QColor fill = view->isMini() ? QColor("#7c6dff") : QColor("#a78bfa");
            EXPECT_EQ(drawn.pixelColor(centre.toPoint()), fill) << view->isMini();
        }
    }
}
