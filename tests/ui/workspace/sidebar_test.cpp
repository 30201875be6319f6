/*
 * Drives the sidebar of a WorkspaceFixture window against a real vault folder: its file tree, the
 * star on each row, the form that names a new note or folder, and the Edit menu acting on the
 * focused field. drawnNames turns the tree's rows into names indented two spaces per depth level,
 * and the click helper presses a row's centre or its star, 14 pixels in from the right edge, then
 * ends the tree's animations so expansion shows at once. Most tests write files, open the vault,
 * act, then call settle so store work and rescans finish before checking. A separate test checks
 * how creationProblem words the host's error texts.
 */
#include "workspace_fixture.h"

#include "async/detach.h"
#include "host/app_menu.h"
#include "ui/common/icon_button.h"
#include "ui/editor/editor_pane.h"
#include "ui/sidebar/add_form.h"
#include "ui/sidebar/creation_problem.h"
#include "ui/sidebar/file_tree.h"
#include "ui/sidebar/sidebar.h"
#include "ui/workspace/global_shortcuts.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolTip>

using namespace zorel;
using namespace zorel::testing;
using ui::AddForm;
using ui::FileTree;

namespace {

QStringList drawnNames(const FileTree* tree) {
    QStringList names;
    // Depth 0 has no indent and depth 1 two spaces, as in the expected "  x.md".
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
    // notes.txt and .git are not listed, and Archive.md, a folder despite its name, sorts among
    // the folders, which all come before the notes.
    vault.write(".git/config");
    vault.mkdir("Archive.md");
    openVault();
    EXPECT_EQ(drawnNames(tree()), QStringList({"A", "Archive.md", "B", "a.md", "b.md"}));
    // The vault name is the last segment of the vault path, upper-cased.
    EXPECT_EQ(workspace->sidebar()->vaultNameText(), vault.path().section(u'/', -1).toUpper());
    EXPECT_FALSE(workspace->sidebar()->isEmptyHintShown());

    // Clicking a folder row expands it, adding its child one level deeper.
    click(vault.path("A"));
    EXPECT_EQ(drawnNames(tree()), QStringList({"A", "  x.md", "Archive.md", "B", "a.md", "b.md"}));
}

// The hint waits for the first scan: until then an empty tree only means it is running.
TEST_F(SidebarTest, HintShowsForAVaultWithoutEntriesOnceScanned) {
    vault.write("notes.txt");
    QList<bool> hintBeforeTheScan;
    // The subscriber records the hint at the moment the vault path is first set, before the scan
    // has filled the tree.
    const store::Subscription watching =
        store->subscribe([&](const store::VaultState& next, const store::VaultState& previous) {
            if (next.vaultPath && !previous.vaultPath)
                hintBeforeTheScan << workspace->sidebar()->isEmptyHintShown();
        });
    openVault();
    // Exactly one record, false: when the path appears the hint is still hidden.
    EXPECT_EQ(hintBeforeTheScan, QList<bool>{false});
    // After the scan the vault has no notes, only notes.txt, so the hint shows.
    EXPECT_TRUE(workspace->sidebar()->isEmptyHintShown());

    // A sidebar shown again later knows the vault is scanned.
    store->setSidebarOpen(false);
    store->setSidebarOpen(true);
    EXPECT_TRUE(workspace->sidebar()->isEmptyHintShown());
}

TEST_F(SidebarTest, ClickingANoteOpensItAndHighlightsItsRow) {
    vault.write("Plan.md", "# Plan\n");
    openVault();
    click(vault.path("Plan.md"));
    settle();
    EXPECT_EQ(store->state().activeTab, vault.path("Plan.md"));
    // The pane shows the note's name without the .md extension.
    EXPECT_EQ(workspace->editorPane()->noteName(), "Plan");
}

TEST_F(SidebarTest, StarTogglesWithoutOpeningAndShowsAfterTheRescan) {
    vault.write("Idea.md", "x");
    openVault();
    // Clicking the star marks a favourite and opens no tab.
    click(vault.path("Idea.md"), /*onStar=*/true);
    settle();
    EXPECT_EQ(store->state().favorites, QStringList{vault.path("Idea.md")});
    EXPECT_TRUE(store->state().tabs.isEmpty());
    ASSERT_EQ(tree()->rows().size(), 1);
    // The rescan after the toggle gives the row its favourite flag.
    EXPECT_TRUE(tree()->rows()[0].entry->isFavorite);

    // The star's title follows the state.
    const QRect row = tree()->rowRect(vault.path("Idea.md"));
    // A tooltip event at the star's point asks for its title; a starred note offers Unstar.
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

    // Collapsing A and expanding it again leaves B collapsed, since the collapse forgot the
    // expanded folders beneath it.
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
    // The sidebar is gone only after the event loop runs, so processEvents comes before the null
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(workspace->sidebar(), nullptr);
    store->setSidebarOpen(true);
    ASSERT_NE(workspace->sidebar(), nullptr);
    // A new sidebar starts with every folder collapsed.
    EXPECT_FALSE(tree()->isExpanded(vault.path("A")));
}

TEST_F(SidebarTest, AddFormKeys) {
    openVault();
    AddForm* form = workspace->sidebar()->addForm();
    // The new-note button opens the form; the new-folder button, pressed while it is open,
    // switches it to a folder.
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
    // Losing the focus keeps a form with text open, even text of spaces only; Escape still closes
    // it.
    QCoreApplication::sendEvent(form->field(), &blur);
    EXPECT_TRUE(form->isOpen());
    QTest::keyClick(form->field(), Qt::Key_Escape);
    EXPECT_FALSE(form->isOpen());

    // An empty field closes when it loses the focus.
    QTest::mouseClick(workspace->sidebar()->newNoteButton(), Qt::LeftButton);
    ASSERT_TRUE(form->isOpen());
    // The same focus-out closes the form when the field is empty.
    QCoreApplication::sendEvent(form->field(), &blur);
    EXPECT_FALSE(form->isOpen());
}

TEST_F(SidebarTest, SubmittedNameIsTrimmedAndTheFormClosesAfterwards) {
    openVault();
    AddForm* form = workspace->sidebar()->addForm();
    QTest::mouseClick(workspace->sidebar()->newNoteButton(), Qt::LeftButton);
    // Spaces around the name are trimmed, giving Ideas.md with a heading and a blank line, opened
    // as the active tab.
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
    // A new folder is created collapsed.
    EXPECT_FALSE(tree()->isExpanded(vault.path("Projects")));
}

// The active note's row comes into view whenever the active note changes, also a new note
// whose row arrives with the rescan.
TEST_F(SidebarTest, TheActiveNoteIsScrolledIntoView) {
    // Sixty notes, a00 to a59, zero-padded to two digits so text order matches number order.
    for (int i = 0; i < 60; ++i)
        vault.write(QStringLiteral("a%1.md").arg(i, 2, 10, QChar(u'0')), "x");
    openVault();
    window.resize(1000, 500);
    QCoreApplication::processEvents();
    // The viewport rectangle is taken once with the scroll bar at the top; later rows must fall
    // inside it in viewport coordinates, whatever scrolling that takes.
    const QRect visible = tree()->viewport()->rect();
    ASSERT_EQ(tree()->verticalScrollBar()->value(), 0);

    // Control+N through the shortcut handler creates Untitled.md, whose row appears only after the
    // rescan that settle waits for.
    workspace->shortcuts()->handleKey(Qt::Key_N, Qt::ControlModifier);
    settle();
    const QRect created = tree()->rowRect(vault.path("Untitled.md"));
    ASSERT_FALSE(created.isEmpty());
    EXPECT_TRUE(visible.contains(created));

    async::detach(store->openFile(vault.path("a00.md")));
    settle();
    EXPECT_TRUE(visible.contains(tree()->rowRect(vault.path("a00.md"))));
    // Opening a00 brings the list back to the top, scroll value 0.
    EXPECT_EQ(tree()->verticalScrollBar()->value(), 0);
}

// A name that cannot be taken keeps the form open with its text and says why in one line;
// a name with a path in it is refused before anything is made.
TEST_F(SidebarTest, TheFormSaysWhyANameWasNotTaken) {
    vault.mkdir("Travel");
    openVault();
    AddForm* form = workspace->sidebar()->addForm();
    QTest::mouseClick(workspace->sidebar()->newFolderButton(), Qt::LeftButton);
    QTest::keyClicks(form->field(), "Travel");
    QTest::keyClick(form->field(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(form->isOpen());
    EXPECT_EQ(form->field()->text(), "Travel");
    // The host's error becomes one line, and the field keeps its text for editing.
    EXPECT_EQ(form->problem(), "“Travel” already exists.");

    // Typing clears the line.
    QTest::keyClicks(form->field(), "/Sub");
    EXPECT_EQ(form->problem(), "");
    QTest::keyClick(form->field(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(form->isOpen());
    EXPECT_EQ(form->problem(), "A name cannot contain “/” or “\\”.");
    // The slash is refused before anything is created, so no Travel/Sub appears.
    EXPECT_FALSE(QFileInfo::exists(vault.path("Travel/Sub")));

    QTest::mouseClick(workspace->sidebar()->newNoteButton(), Qt::LeftButton);
    // The C++ literal is x, a backslash, y; the backslash is refused the same way and no tab
    // opens.
    form->field()->setText("x\\y");
    QTest::keyClick(form->field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(form->problem(), "A name cannot contain “/” or “\\”.");
    EXPECT_TRUE(store->state().tabs.isEmpty());

    // A name that works closes the form as before.
    form->field()->setText("Plans");
    QTest::keyClick(form->field(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->isOpen());
    // The new-note button made the form a note form again, so Plans gets .md and opens.
    EXPECT_EQ(store->state().activeTab, vault.path("Plans.md"));
}

TEST(CreationProblem, TheHostsErrorsInPlainWords) {
    using ui::creationProblem;
    using ui::EntryKind;
    const struct {
        EntryKind kind;
        const char* error;
        const char* said;
    } cases[] = {
        {EntryKind::Folder,
         "failed to create directory at path: /v/Travel with error: File exists (os error 17)",
         "“Travel” already exists."},
        {EntryKind::Folder, "forbidden path: /elsewhere", "“Travel” would lie outside the vault."},
        {EntryKind::Note,
         "failed to open file at path: /v/Travel.md with error: Permission denied (os error 13)",
         "The vault folder does not allow changes."},
        {EntryKind::Note,
         "failed to open file at path: /v/Travel.md with error: Input/output error (os error 5)",
         "Could not create the note: Input/output error."},
        {EntryKind::Folder, "Command create_dir not allowed by ACL",
         "Could not create the folder: Command create_dir not allowed by ACL."},
    };
    // creationProblem turns an already-exists error into a message with the name, a forbidden path
    // into an outside-the-vault message, permission denied into a read-only vault message, another
    // OS error into its own description, and any other text into that text with a period.
    for (const auto& c : cases)
        EXPECT_EQ(creationProblem(c.kind, "Travel", QString::fromUtf8(c.error)),
                  QString::fromUtf8(c.said));
    // nameProblem gives an empty string for a name it accepts, here one with a space and digits.
    EXPECT_EQ(ui::nameProblem("Trips 2024"), "");
}

// The Edit menu borrows the focus without taking the form away, so Edit › Paste puts a
// name into it; where the focused widget has no such action the item is disabled.
TEST_F(SidebarTest, TheEditMenuActsOnTheFocusedFieldAndLeavesTheFormOpen) {
    host::installApplicationMenu(&window);
    // The Edit menu and its Paste action are found by their visible text.
    QMenu* edit = nullptr;
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text() == "Edit")
            edit = menu->menu();
    }
    ASSERT_NE(edit, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : edit->actions()) {
        if (action->text() == "Paste")
            paste = action;
    }
    ASSERT_NE(paste, nullptr);

    // A vault with a note, so the tree is shown rather than the empty hint.
    vault.write("a.md");
    openVault();
    // The tree has no edit actions: with it focused, Paste is disabled and does nothing.
    tree()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return tree()->hasFocus(); }));
    EXPECT_FALSE(paste->isEnabled());
    QGuiApplication::clipboard()->setText("Travel");
    paste->trigger();
    EXPECT_TRUE(tree()->hasFocus());

    AddForm* form = workspace->sidebar()->addForm();
    QTest::mouseClick(workspace->sidebar()->newFolderButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return form->field()->hasFocus(); }));
    // Opening the menu does not close the form, and Paste stays enabled for its field.
    edit->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(waitUntil([&] { return edit->isVisible(); }));
    EXPECT_TRUE(form->isOpen());
    EXPECT_TRUE(paste->isEnabled());
    // Paste puts the clipboard's text into the form's field.
    paste->trigger();
    edit->hide();
    EXPECT_TRUE(form->isOpen());
    EXPECT_EQ(form->field()->text(), "Travel");
}
