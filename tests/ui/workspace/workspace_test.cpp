/*
 * Drives the real workspace through the fixture's window, host and preset open panel to check what
 * a user sees and triggers: the welcome screen, opening a vault, window-wide shortcuts, editor
 * keys, auto-save, the tab bar, the graph header and the settings window. Each test writes its
 * notes into the temporary vault before openVault, so they are there when the vault is read. Files
 * are opened through the store, and settle lets the asynchronous store work finish before anything
 * is checked. Checks read both the store's state and the widgets, so a test fails when either
 * drifts from the other. Layout checks resize the window and process events first, because widget
 * sizes only follow once the resize events are handled.
 */
#include "workspace_fixture.h"

#include "async/detach.h"
#include "editor/model/mark.h"
#include "editor/view/editor_view.h"
#include "ui/common/icon_button.h"
#include "ui/editor/editor_pane.h"
#include "ui/sidebar/sidebar.h"
#include "ui/workspace/empty_state.h"
#include "ui/workspace/global_shortcuts.h"
#include "ui/workspace/graph_pane.h"
#include "ui/workspace/icon_dock.h"
#include "ui/workspace/settings_window.h"
#include "ui/workspace/tab_bar.h"
#include "ui/workspace/tab_item.h"
#include "ui/workspace/welcome_screen.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace zorel;
using namespace zorel::testing;
using store::ViewMode;
using namespace zorel::ui;

// Gives the fixture a suite name of its own for TEST_F.
class WorkspaceTest : public WorkspaceFixture {};

// The letter keys that reach a widget.
class KeyRecorder : public QObject {
public:
    // Key codes in arrival order; only Key_A to Key_Z are kept, so presses of Control or Meta
    // alone are not recorded.
    QList<int> keys;

protected:
    // Returns false so every event still reaches the watched widget; the recorder only observes
    // and leaves the editor's handling of the keys unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Qt's letter key codes run contiguously from Key_A to Key_Z, so this range keeps
            // letters only.
            if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
                keys.append(key->key());
        }
        return false;
    }
};

// Before any vault is open there is no sidebar, and the dock already marks the editor as the
// active view even though the welcome screen fills the main area.
TEST_F(WorkspaceTest, StartsOnTheWelcomeScreenWithTheEditorHighlighted) {
    EXPECT_EQ(workspace->currentMainView(), workspace->welcomeScreen());
    EXPECT_EQ(workspace->sidebar(), nullptr);
    EXPECT_TRUE(workspace->dock()->editorButton()->isActive());
    EXPECT_FALSE(workspace->dock()->graphButton()->isActive());
}

// Checks the options handed to the open panel: a directory, just one, granted with its subfolders.
// The picked folder then becomes the vault path, and with no note open the main view holds the
// empty state.
TEST_F(WorkspaceTest, OpenVaultAsksForOneFolderWithItsWholeTree) {
    vault.write("Note.md", "# Note\n");
    openVault();
    EXPECT_TRUE(dialog->lastOptions.directory);
    EXPECT_FALSE(dialog->lastOptions.multiple);
    EXPECT_TRUE(dialog->lastOptions.recursive);
    EXPECT_EQ(store->state().vaultPath, vault.path());
    ASSERT_NE(workspace->sidebar(), nullptr);
    EXPECT_EQ(workspace->currentMainView()->findChild<EmptyState*>(), workspace->emptyState());
    EXPECT_TRUE(workspace->emptyState()->isVisible());
}

// An empty pick list makes the panel answer as cancelled. The test waits until the panel was shown
// once, then processes events so that any follow-up to the cancel has run before it checks that no
// vault path was set.
TEST_F(WorkspaceTest, CancelledFolderDialogKeepsTheWelcomeScreen) {
    dialog->picks = {};
    workspace->openVault();
    ASSERT_TRUE(waitUntil([&] { return dialog->shown == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(store->state().vaultPath.has_value());
    EXPECT_EQ(workspace->currentMainView(), workspace->welcomeScreen());
}

// Runs the same three shortcuts once with Control and once with Meta. B is checked against the
// sidebar's value at the start of each pass, so the check holds whatever the starting state.
// Unmodified B and Control+K return false, which means the key is left for other handlers.
TEST_F(WorkspaceTest, ShortcutsWorkWithControlAndCommandWherever) {
    vault.write("a.md", "a");
    openVault();
    auto* shortcuts = workspace->shortcuts();
    for (Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::MetaModifier}) {
        const bool open = store->state().isSidebarOpen;
        EXPECT_TRUE(shortcuts->handleKey(Qt::Key_B, modifier));
        EXPECT_EQ(store->state().isSidebarOpen, !open);
        EXPECT_TRUE(shortcuts->handleKey(Qt::Key_G, modifier));
        EXPECT_EQ(store->state().viewMode, ViewMode::Graph);
        EXPECT_EQ(workspace->currentMainView(), workspace->graphPane());
        EXPECT_TRUE(shortcuts->handleKey(Qt::Key_E, modifier));
        EXPECT_EQ(store->state().viewMode, ViewMode::Editor);
    }
    EXPECT_FALSE(shortcuts->handleKey(Qt::Key_B, Qt::NoModifier));
    EXPECT_FALSE(shortcuts->handleKey(Qt::Key_K, Qt::ControlModifier));
    settle();
}

// Sends real key events to a focused line edit, so the path from a child widget up to the
// shortcuts is exercised instead of calling handleKey directly.
TEST_F(WorkspaceTest, KeyPressesReachTheShortcutsFromATextField) {
    vault.write("a.md", "a");
    openVault();
    QLineEdit field(workspace);
    field.show();
    field.setFocus();
    ASSERT_TRUE(waitUntil([&] { return field.hasFocus(); }));
    const bool open = store->state().isSidebarOpen;
    QTest::keyClick(&field, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(store->state().isSidebarOpen, !open);
    // The text field's own binding for the key does not run.
    field.setText("abc");
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_E, Qt::ControlModifier);
    // A cursor still at 0 shows that the field did not act on Control+E itself while the shortcut
    // ran.
    EXPECT_EQ(field.cursorPosition(), 0);
    EXPECT_EQ(store->state().viewMode, ViewMode::Editor);
}

// Bold and inline code in the note; the sidebar and the view stay as they are. The other
// window-wide keys keep their meaning there.
TEST_F(WorkspaceTest, BoldAndCodeKeysInTheEditorActOnTheTextOnly) {
    vault.write("a.md", "a");
    openVault();
    async::detach(store->openFile(vault.path("a.md")));
    settle();
    editor::view::EditorView* editor = workspace->editorPane()->editor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    ASSERT_TRUE(waitUntil([&] { return editor->hasFocus(); }));
    // Reads the marks on the text of the note's single line. It is a lambda so that it is
    // evaluated again after each key and sees the latest editor state.
    const auto textMarks = [&] { return editor->state().doc().firstChild().firstChild().marks(); };
    const bool sidebarOpen = store->state().isSidebarOpen;
    // Control+A selects the whole line first, so the mark keys that follow apply to all of its
    // text.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(editor::findMarkType(textMarks(), editor::MarkType::Bold));
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(editor::findMarkType(textMarks(), editor::MarkType::Code));
    // Control+B went to the editor's bold command and not to the window's sidebar toggle.
    EXPECT_EQ(store->state().isSidebarOpen, sidebarOpen);

    // Command reaches the editor the same way, whatever the editor makes of it.
    KeyRecorder reached;
    // Filters installed last run first, so the recorder sees each key before other filters on the
    // editor; because it returns false, the keys then go on as usual.
    editor->installEventFilter(&reached);
    QTest::keyClick(editor, Qt::Key_B, Qt::MetaModifier);
    QTest::keyClick(editor, Qt::Key_E, Qt::MetaModifier);
    // Both Meta chords reached the editor, and neither of them toggled the sidebar or switched the
    // view.
    EXPECT_EQ(reached.keys, (QList<int>{Qt::Key_B, Qt::Key_E}));
    EXPECT_EQ(store->state().isSidebarOpen, sidebarOpen);
    EXPECT_EQ(store->state().viewMode, ViewMode::Editor);

    // Control+G is not an editor key, so the window-wide shortcut still switches to the graph.
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(store->state().viewMode, ViewMode::Graph);
}

TEST_F(WorkspaceTest, TypingInTheEditorSavesTheNoteByItself) {
    vault.write("a.md", "a");
    openVault();
    async::detach(store->openFile(vault.path("a.md")));
    settle();
    editor::view::EditorView* editor = workspace->editorPane()->editor();
    ASSERT_NE(editor, nullptr);
    // The expected file text shows that the typing lands before the existing "a".
    QTest::keyClicks(editor, "Typed ");
    // The status changes as soon as the edit happens, before the write. The write finishes later,
    // which is why both following checks wait.
    EXPECT_EQ(workspace->editorPane()->saveStatusText(), "Saving…");
    EXPECT_TRUE(waitUntil([&] { return vault.read("a.md") == "Typed a"; }));
    EXPECT_TRUE(waitUntil([&] { return workspace->editorPane()->saveStatusText() == "Saved"; }));
}

// The second Control+N finds Untitled.md already there and opens it: the text written in between
// survives, there is still one tab, and the status reads Saved because nothing was edited.
TEST_F(WorkspaceTest, NewNoteShortcutTwiceOpensTheSameUntitledNote) {
    openVault();
    workspace->shortcuts()->handleKey(Qt::Key_N, Qt::ControlModifier);
    settle();
    vault.write("Untitled.md", "kept text");
    workspace->shortcuts()->handleKey(Qt::Key_N, Qt::ControlModifier);
    settle();
    EXPECT_EQ(vault.read("Untitled.md"), "kept text");
    ASSERT_EQ(store->state().tabs.size(), 1);
    EXPECT_EQ(workspace->tabBar()->items().size(), 1);
    EXPECT_EQ(workspace->editorPane()->noteName(), "Untitled");
    EXPECT_EQ(workspace->editorPane()->saveStatusText(), "Saved");
}

// handleKey returns true even with no tab, so the chord is consumed when there is nothing to
// close.
TEST_F(WorkspaceTest, CloseTabShortcutWithNoTabDoesNothing) {
    openVault();
    EXPECT_TRUE(workspace->shortcuts()->handleKey(Qt::Key_W, Qt::ControlModifier));
    EXPECT_TRUE(store->state().tabs.isEmpty());
    EXPECT_TRUE(workspace->emptyState()->isVisible());
}

TEST_F(WorkspaceTest, TabBarFollowsTabsAndItsCloseRules) {
    for (const char* name : {"P.md", "Q.md", "R.md"})
        vault.write(name, "x");
    openVault();
    for (const char* name : {"P.md", "Q.md", "R.md"}) {
        zorel::async::detach(store->openFile(vault.path(name)));
        settle();
    }
    TabBar* bar = workspace->tabBar();
    ASSERT_EQ(bar->items().size(), 3);
    EXPECT_TRUE(bar->isVisible());
    // Files are opened in the order P, Q, R, so the last one opened, R, is active and sits at
    // index 2.
    EXPECT_TRUE(bar->items()[2]->isActive());
    // The close button shows on the active tab and not on the inactive first one.
    EXPECT_TRUE(bar->items()[2]->closeButton()->isVisible());
    EXPECT_FALSE(bar->items()[0]->closeButton()->isVisible());

    // Closing a tab that is not active leaves the active tab as it was.
    emit bar->items()[0]->closeRequested(vault.path("P.md"));
    EXPECT_EQ(store->state().activeTab, vault.path("R.md"));
    ASSERT_EQ(bar->items().size(), 2);
    // Closing the active tab activates its left neighbour.
    QTest::mouseClick(bar->items()[1]->closeButton(), Qt::LeftButton);
    EXPECT_EQ(store->state().activeTab, vault.path("Q.md"));
    EXPECT_EQ(workspace->editorPane()->noteName(), "Q");
    // Clicking a tab activates it.
    QTest::mousePress(bar->items()[0], Qt::LeftButton);
    // Only Q is left at this point, so the press keeps it active. Closing it then hides the bar
    // and brings back the empty state.
    EXPECT_EQ(store->state().activeTab, vault.path("Q.md"));
    QTest::mouseClick(bar->items()[0]->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(workspace->emptyState()->isVisible());
}

// A links to B twice and B links to A once, and the header counts 3 connections. Each link
// occurrence is counted, not each pair of notes.
TEST_F(WorkspaceTest, GraphPaneHeaderCountsNotesAndConnections) {
    vault.write("A.md", "[[B]] [[B]]");
    vault.write("B.md", "[[A]]");
    openVault();
    store->setViewMode(ViewMode::Graph);
    settle();
    EXPECT_EQ(workspace->graphPane()->headerText(), "Knowledge Graph — 2 notes, 3 connections");
}

TEST_F(WorkspaceTest, SettingsShowValuesAndCloseOnlyFromOutside) {
    workspace->openSettings();
    SettingsWindow* settings = workspace->settings();
    ASSERT_TRUE(settings->isVisible());
    // With no vault open, the location shows a dash.
    EXPECT_EQ(settings->vaultLocationText(), "—");
    EXPECT_EQ(settings->page(), SettingsWindow::Page::General);

    settings->showPage(SettingsWindow::Page::Hotkeys);
    // A click in the middle of the modal panel and Escape both leave it open. Only a click outside
    // the panel, at (2, 2) near the window's corner, closes it.
    QTest::mouseClick(settings, Qt::LeftButton, {}, settings->modal()->geometry().center());
    EXPECT_TRUE(settings->isVisible());
    QTest::keyClick(settings, Qt::Key_Escape);
    EXPECT_TRUE(settings->isVisible());
    QTest::mouseClick(settings, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(settings->isVisible());

    openVault();
    workspace->openSettings();
    // Reopening returns to the General page even though Hotkeys was shown last.
    EXPECT_EQ(settings->page(), SettingsWindow::Page::General);
    EXPECT_EQ(settings->vaultLocationText(), vault.path());
    QTest::mouseClick(settings->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(settings->isVisible());
}

TEST_F(WorkspaceTest, SettingsWindowSizeFollowsTheWindow) {
    workspace->openSettings();
    QWidget* modal = workspace->settings()->modal();
    // The first check is made in the fixture's 1000 by 700 window. After the shrink the modal
    // takes 90 percent of the workspace, truncated to whole pixels: a 600 px wide workspace gives
    // 540.
    EXPECT_EQ(modal->size(), QSize(780, 580));
    window.resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(modal->width(), int(workspace->width() * 0.9));
    EXPECT_EQ(modal->height(), int(workspace->height() * 0.9));
}

// A tab grows with its label from 100 up to 200 px; only a label that does not fit then is
// cut. Names that differ only at their end stay apart.
TEST_F(WorkspaceTest, TabLabelsAreCutOnlyWhenTheyDoNotFit) {
    const QString longName = QStringLiteral("A rather long plan for the whole of next year");
    const QStringList names{"Gamma", "Note 1", "Note 10", "Old plans", longName};
    for (const QString& name : names)
        vault.write(name + ".md", "x");
    openVault();
    for (const QString& name : names) {
        async::detach(store->openFile(vault.path(name + ".md")));
        settle();
    }
    const QList<TabItem*> items = workspace->tabBar()->items();
    ASSERT_EQ(items.size(), names.size());
    for (TabItem* item : items) {
        // The streamed label names the failing tab in the test output.
        EXPECT_EQ(item->font().pixelSize(), 11) << item->label().toStdString();
        EXPECT_GE(item->width(), 100);
        EXPECT_LE(item->width(), 200);
    }
    // The first four names fit within 200 px and are shown whole. Because they are not cut, "Note
    // 1" and "Note 10" stay distinct.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[i]->shownLabel(), names[i]);
    EXPECT_LT(items[0]->width(), items[3]->width()); // "Old plans" is wider than "Gamma"

    // The long name was opened last, so it is active and capped at 200 px. Its label is cut, and
    // the part before the ellipsis is a prefix of the name.
    EXPECT_TRUE(items[4]->isActive());
    EXPECT_EQ(items[4]->width(), 200);
    EXPECT_TRUE(items[4]->shownLabel().endsWith(u'…'));
    EXPECT_TRUE(longName.startsWith(items[4]->shownLabel().chopped(1)));

    // Activating a tab keeps its label whole.
    QTest::mousePress(items[3], Qt::LeftButton);
    // Lets the tab lay itself out again after activation before its label is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(items[3]->isActive());
    EXPECT_EQ(items[3]->shownLabel(), "Old plans");
}

TEST_F(WorkspaceTest, GraphHeaderCountsInTheSingularAndDropsTheCountsBeforeTheTitle) {
    vault.write("A.md", "# A");
    openVault();
    store->setViewMode(ViewMode::Graph);
    settle();
    GraphPane* pane = workspace->graphPane();
    EXPECT_EQ(pane->headerText(), "Knowledge Graph — 1 note, 0 connections");
    EXPECT_EQ(pane->shownHeader(), pane->headerText());
    // showCounts sets the numbers directly, bypassing the store, to check the singular and plural
    // forms.
    pane->showCounts(2, 1);
    EXPECT_EQ(pane->headerText(), "Knowledge Graph — 2 notes, 1 connection");

    pane->showCounts(33, 0);
    EXPECT_EQ(pane->headerText(), "Knowledge Graph — 33 notes, 0 connections");
    // With the sidebar closed, the window width below decides how much room the header has.
    store->setSidebarOpen(false);
    QCoreApplication::processEvents();
    // At 260 px the counts are dropped and only the title is left; at 150 px the title itself is
    // cut with an ellipsis.
    window.resize(260, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->shownHeader(), "Knowledge Graph");
    window.resize(150, 400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane->shownHeader().startsWith("Know"));
    EXPECT_TRUE(pane->shownHeader().endsWith(u'…'));
}

TEST_F(WorkspaceTest, SettingsTextsInASmallWindowAreCutWithAnEllipsis) {
    // A nested folder whose full path cannot fit in the settings page at 500 px wide.
    const QString deep = vault.path("a folder with a long name/and another one/My Vault");
    QDir().mkpath(deep);
    dialog->picks = {deep};
    openVault();
    window.resize(500, 400);
    QCoreApplication::processEvents();
    workspace->openSettings();
    QCoreApplication::processEvents();
    SettingsWindow* settings = workspace->settings();
    EXPECT_EQ(settings->vaultLocationText(), deep);
    const QString shown = settings->shownVaultLocation();
    ASSERT_NE(shown, deep);
    // The location is cut in its middle. The text before the ellipsis must be a prefix of the path
    // and the text after it a suffix, and the last letter of the vault's own name stays visible.
    const qsizetype cut = shown.indexOf(u'…');
    ASSERT_GT(cut, 0) << shown.toStdString();
    EXPECT_TRUE(deep.startsWith(shown.left(cut)));
    EXPECT_TRUE(deep.endsWith(shown.mid(cut + 1)));
    EXPECT_TRUE(shown.endsWith(u't')) << "the vault's own name stays readable";

    // Every text of the page is whole or ends in an ellipsis, never cut bare.
    for (const QLabel* label : settings->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(settings) || label->text().isEmpty())
            continue;
        // The room is the label's contents width minus its margin on both sides, and the text's
        // advance must fit in it.
        const int room = label->contentsRect().width() - 2 * label->margin();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), room)
            << label->text().toStdString();
    }
}
