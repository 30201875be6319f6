#include "workspace_fixture.h"

#include "async/detach.h"
#include "ui/common/icon_button.h"
#include "ui/sidebar/add_form.h"
#include "ui/sidebar/file_tree.h"
#include "ui/sidebar/sidebar.h"
#include "ui/editor/editor_pane.h"

#include <QLineEdit>
#include <QToolTip>

using namespace zorel;
using namespace zorel::testing;
using ui::AddForm;
using ui::FileTree;

namespace {

QStringList drawnNames(const FileTree* tree) {
    QStringList names;
    for (const FileTree::Row& row : tree->rows())
        names << QString(row.depth * 2, u' ') + row.entry->name;
    return names;
}

} // namespace

class SidebarTest : public WorkspaceFixture {
protected:
    FileTree* tree() const { return workspace->sidebar()->tree(); }
    void click(const QString& path, bool onStar = false) {
        const QRect row = tree()->rowRect(path);
        ASSERT_FALSE(row.isEmpty()) << path.toStdString();
        const QPoint point = onStar ? QPoint(row.right() - 14, row.center().y()) : row.center();
        QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, point);
        tree()->finishAnimations();
    }
};

TEST_F(SidebarTest, ShowsTheVaultAsASortedTree) {
    vault.write("B/y.md");
    vault.write("A/x.md");
    vault.write("b.md");
    vault.write("a.md");
    vault.write("notes.txt");
    vault.write(".git/config");
    vault.mkdir("Archive.md");
    openVault();
    EXPECT_EQ(drawnNames(tree()), QStringList({"A", "Archive.md", "B", "a.md", "b.md"}));
    EXPECT_EQ(workspace->sidebar()->vaultNameText(), vault.path().section(u'/', -1).toUpper());
    EXPECT_FALSE(workspace->sidebar()->isEmptyHintShown());

    click(vault.path("A"));
    EXPECT_EQ(drawnNames(tree()), QStringList({"A", "  x.md", "Archive.md", "B", "a.md", "b.md"}));
}

TEST_F(SidebarTest, HintShowsForAVaultWithoutEntries) {
    vault.write("notes.txt");
    openVault();
    EXPECT_TRUE(workspace->sidebar()->isEmptyHintShown());
}

TEST_F(SidebarTest, ClickingANoteOpensItAndHighlightsItsRow) {
    vault.write("Plan.md", "# Plan\n");
    openVault();
    click(vault.path("Plan.md"));
    settle();
    EXPECT_EQ(store->state().activeTab, vault.path("Plan.md"));
    EXPECT_EQ(workspace->editorPane()->noteName(), "Plan");
}

TEST_F(SidebarTest, StarTogglesWithoutOpeningAndShowsAfterTheRescan) {
    vault.write("Idea.md", "x");
    openVault();
    click(vault.path("Idea.md"), /*onStar=*/true);
    settle();
    EXPECT_EQ(store->state().favorites, QStringList{vault.path("Idea.md")});
    EXPECT_TRUE(store->state().tabs.isEmpty());
    ASSERT_EQ(tree()->rows().size(), 1);
    EXPECT_TRUE(tree()->rows()[0].entry->isFavorite);

    // The star's title follows the state.
    const QRect row = tree()->rowRect(vault.path("Idea.md"));
    QHelpEvent help(QEvent::ToolTip, QPoint(row.right() - 14, row.center().y()),
                    tree()->viewport()->mapToGlobal(QPoint(row.right() - 14, row.center().y())));
    QCoreApplication::sendEvent(tree()->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "Unstar");
}

TEST_F(SidebarTest, ExpandedFoldersSurviveARescanAndCollapseForgetsDescendants) {
    vault.write("A/B/deep.md");
    vault.write("A/x.md");
    openVault();
    click(vault.path("A"));
    click(vault.path("A/B"));
    ASSERT_TRUE(tree()->isExpanded(vault.path("A/B")));

    // A rescan (here through creating a folder) keeps both expanded.
    zorel::async::detach(store->createFolder("New"));
    settle();
    EXPECT_TRUE(tree()->isExpanded(vault.path("A")));
    EXPECT_TRUE(tree()->isExpanded(vault.path("A/B")));

    click(vault.path("A"));
    click(vault.path("A"));
    EXPECT_TRUE(tree()->isExpanded(vault.path("A")));
    EXPECT_FALSE(tree()->isExpanded(vault.path("A/B")));
}

TEST_F(SidebarTest, HidingTheSidebarForgetsExpandedFolders) {
    vault.write("A/x.md");
    openVault();
    click(vault.path("A"));
    store->setSidebarOpen(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(workspace->sidebar(), nullptr);
    store->setSidebarOpen(true);
    ASSERT_NE(workspace->sidebar(), nullptr);
    EXPECT_FALSE(tree()->isExpanded(vault.path("A")));
}

TEST_F(SidebarTest, AddFormKeys) {
    openVault();
    AddForm* form = workspace->sidebar()->addForm();
    QTest::mouseClick(workspace->sidebar()->newNoteButton(), Qt::LeftButton);
    ASSERT_TRUE(form->isOpen());
    EXPECT_EQ(form->field()->placeholderText(), "Note name…");
    QTest::mouseClick(workspace->sidebar()->newFolderButton(), Qt::LeftButton);
    EXPECT_EQ(form->kind(), AddForm::Kind::Folder);
    EXPECT_EQ(form->field()->placeholderText(), "Folder name…");

    // Only spaces: Enter does nothing, and leaving the field keeps the form open.
    QTest::keyClicks(form->field(), "   ");
    QTest::keyClick(form->field(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(form->isOpen());
    QFocusEvent blur(QEvent::FocusOut);
    QCoreApplication::sendEvent(form->field(), &blur);
    EXPECT_TRUE(form->isOpen());
    QTest::keyClick(form->field(), Qt::Key_Escape);
    EXPECT_FALSE(form->isOpen());

    // An empty field closes when it loses the focus.
    QTest::mouseClick(workspace->sidebar()->newNoteButton(), Qt::LeftButton);
    ASSERT_TRUE(form->isOpen());
    QCoreApplication::sendEvent(form->field(), &blur);
    EXPECT_FALSE(form->isOpen());
}

TEST_F(SidebarTest, SubmittedNameIsTrimmedAndTheFormClosesAfterwards) {
    openVault();
    AddForm* form = workspace->sidebar()->addForm();
    QTest::mouseClick(workspace->sidebar()->newNoteButton(), Qt::LeftButton);
    QTest::keyClicks(form->field(), "  Ideas  ");
    QTest::keyClick(form->field(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->isOpen());
    EXPECT_EQ(vault.read("Ideas.md"), "# Ideas\n\n");
    EXPECT_EQ(store->state().activeTab, vault.path("Ideas.md"));

    QTest::mouseClick(workspace->sidebar()->newFolderButton(), Qt::LeftButton);
    QTest::keyClicks(form->field(), " Projects ");
    QTest::keyClick(form->field(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->isOpen());
    EXPECT_TRUE(QFileInfo(vault.path("Projects")).isDir());
    EXPECT_FALSE(tree()->isExpanded(vault.path("Projects")));
}
