/*
 * Drives the workspace's command palette the way a user does, through real key presses and mouse
 * clicks on a WorkspaceFixture window, and checks its four states, its rows, the active row and
 * where the focus goes. The helpers build on each other: press sends a key to whichever widget
 * holds the focus, openPalette presses the command key with K and then calls finishAnimations to
 * move from Opening to Shown, and type enters text and calls flushSearch so the rows match it at
 * once. shownRows and activeId read the list back through entryAt, which gives no entry for a
 * header row. Tests open the vault and activate the window before pressing keys, except where the
 * welcome screen itself is under test.
 */
#include "async/detach.h"
#include "ui/workspace/workspace_fixture.h"

#include "ui/palette/command_palette.h"
#include "ui/palette/palette_result_list.h"
#include "ui/workspace/icon_dock.h"

#include <QLineEdit>

using namespace zorel;
using namespace zorel::testing;
using zorel::ui::palette::CommandPalette;
using State = CommandPalette::State;

namespace {

#if defined(Q_OS_DARWIN)
// On macOS Qt reports the Command key as Qt::ControlModifier and the physical Control key as
// Qt::MetaModifier, so these two names differ only there.
constexpr Qt::KeyboardModifier commandKey = Qt::ControlModifier;
constexpr Qt::KeyboardModifier controlKey = Qt::MetaModifier;
#else
// Elsewhere both names mean Control, so the Control+N and Control+P movement keys share their
// modifier with the palette shortcut.
constexpr Qt::KeyboardModifier commandKey = Qt::ControlModifier;
constexpr Qt::KeyboardModifier controlKey = Qt::ControlModifier;
#endif

class CommandPaletteTest : public WorkspaceFixture {
protected:
    CommandPalette& palette() { return *workspace->palette(); }
    ui::palette::PaletteResultList& list() { return *palette().resultList(); }

    // A key press as the user makes it: to the focused widget, or the window without one.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Falling back to the window means a key still reaches the window-level handling when no
        // widget has the focus, as on the welcome screen.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, key, modifiers);
    }

    void openPalette() {
        press(Qt::Key_K, commandKey);
        // Asserting Opening first shows that the shortcut only starts the animation;
        // finishAnimations then jumps it to the end instead of waiting on a timer.
        ASSERT_EQ(palette().state(), State::Opening);
        palette().finishAnimations();
        ASSERT_EQ(palette().state(), State::Shown);
    }

    void type(const QString& text) {
        QTest::keyClicks(palette().searchField(), text);
        // flushSearch applies the typed text at once, bypassing the throttle that would otherwise
        // hold the rows back until the event loop turns.
        palette().flushSearch();
    }

    // The entry ids of the rows, "[Section]" for a header.
    QStringList shownRows() {
        QStringList shown;
        for (int row = 0; row < list().rows().size(); ++row) {
            const auto* entry = palette().entryAt(row);
            // A row with no entry is a header, written as its section name in brackets, e.g.
            // [Files].
            shown << (entry ? entry->id : u'[' + list().rows()[row].section + u']');
        }
        return shown;
    }

    QString activeId() {
        const auto* entry = palette().entryAt(list().activeRow());
        return entry ? entry->id : QString();
    }

    bool noteExists(const QString& name) { return QFileInfo::exists(vault.path(name)); }

    void focusWindow() {
        // Key clicks and focus checks need an active window; the assertion waits until the window
        // system reports it.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(CommandPaletteTest, ListsCommandsAndNotesWithTheFolderAsSubtitle) {
    vault.write("Ideas.md");
    vault.write("projects/Plan.md");
    openVault();
    focusWindow();
    openPalette();
    const QString folder = QFileInfo(vault.path()).fileName();
    // Row 0 is the [Actions] header, so the first result, new-note at row 1, starts active.
    EXPECT_EQ(shownRows(), (QStringList{"[Actions]", "new-note", "graph-view", "[Files]",
                                        "open-" + vault.path("projects/Plan.md"),
                                        "open-" + vault.path("Ideas.md")}));
    // entries() leaves headers out, so index 2 is the Plan note shown at row 4; its subtitle is
    // its folder inside the vault, while a top-level note shows the vault folder's own name.
    EXPECT_EQ(palette().entries()[2].subtitle, "projects");
    EXPECT_EQ(palette().entries()[3].subtitle, folder);
    EXPECT_EQ(activeId(), "new-note");
    EXPECT_EQ(palette().searchField()->placeholderText(), "Search notes or type a command…");
}

TEST_F(CommandPaletteTest, TogglesThroughItsFourStatesAndRestoresTheFocus) {
    vault.write("a.md");
    openVault();
    focusWindow();
    // A field outside the palette holds the focus first, so the test can see the focus come back
    // when the palette closes.
    QLineEdit outside(workspace);
    outside.show();
    outside.setFocus();
    ASSERT_TRUE(waitUntil([&] { return outside.hasFocus(); }));

    press(Qt::Key_K, commandKey);
    EXPECT_EQ(palette().state(), State::Opening);
    EXPECT_TRUE(palette().isVisible());
    EXPECT_TRUE(palette().searchField()->hasFocus());
    // Toggling mid-animation reverses it at once: Opening goes to Closing and the focus returns
    // without waiting for the fade.
    press(Qt::Key_K, commandKey); // back while still opening
    EXPECT_EQ(palette().state(), State::Closing);
    EXPECT_TRUE(outside.hasFocus());
    press(Qt::Key_K, commandKey); // and open again while closing
    EXPECT_EQ(palette().state(), State::Opening);
    palette().finishAnimations();
    EXPECT_EQ(palette().state(), State::Shown);

    press(Qt::Key_Escape);
    EXPECT_EQ(palette().state(), State::Closing);
    EXPECT_TRUE(outside.hasFocus());
    // Closing keeps the palette visible for the fade; only finishAnimations makes it Hidden and
    // invisible.
    EXPECT_TRUE(palette().isVisible()); // fading out
    palette().finishAnimations();
    EXPECT_EQ(palette().state(), State::Hidden);
    EXPECT_FALSE(palette().isVisible());
    // Escape with the palette hidden is left to the window.
    press(Qt::Key_Escape);
    EXPECT_EQ(palette().state(), State::Hidden);
}

TEST_F(CommandPaletteTest, ThePressOutsideTheBoxClosesAndReachesNothingBeneath) {
    openVault();
    focusWindow();
    QLineEdit outside(workspace);
    // The field lies at the top left, under the point (10, 10) that the click below hits outside
    // the box.
    outside.setGeometry(0, 0, 200, 30);
    outside.show();
    outside.setFocus();
    ASSERT_TRUE(waitUntil([&] { return outside.hasFocus(); }));
    openPalette();
    outside.setText("kept");
    // The click goes to the palette's overlay, not the field: the palette closes, the focus
    // returns to the field and its text is untouched.
    QTest::mouseClick(&palette(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(palette().state(), State::Closing);
    EXPECT_TRUE(outside.hasFocus());
    EXPECT_EQ(outside.text(), "kept");
    // A press inside the box keeps it open.
    openPalette();
    QTest::mouseClick(&palette(), Qt::LeftButton, {}, palette().box()->geometry().center());
    EXPECT_EQ(palette().state(), State::Shown);
}

TEST_F(CommandPaletteTest, TheDockButtonOpensIt) {
    openVault();
    emit workspace->dock()->searchClicked();
    EXPECT_EQ(palette().state(), State::Opening);
}

TEST_F(CommandPaletteTest, ArrowsAndControlKeysMoveWithoutWrappingAndCreateNothing) {
    vault.write("a.md");
    vault.write("b.md");
    openVault();
    focusWindow();
    openPalette();
    // The rows are [Actions], new-note, graph-view, [Files], a, b at indexes 0 to 5, so from row 1
    // only a header lies above.
    press(Qt::Key_Up);
    EXPECT_EQ(list().activeRow(), 1); // at the top already
    // Control+N moves down like the arrow; the checks after settle show it neither ran the
    // new-note command nor typed into the field.
    press(Qt::Key_N, controlKey);
    EXPECT_EQ(activeId(), "graph-view");
    press(Qt::Key_Down);
    EXPECT_EQ(list().activeRow(), 4); // the header is stepped over
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(list().activeRow(), 5); // stays on the last
    press(Qt::Key_P, controlKey);
    EXPECT_EQ(list().activeRow(), 4);
    settle();
    EXPECT_FALSE(noteExists("Untitled.md"));
    EXPECT_EQ(palette().searchField()->text(), "");
}

TEST_F(CommandPaletteTest, TypingAnywhereGoesToTheSearchField) {
    openVault();
    focusWindow();
    openPalette();
    list().setFocus(); // as if something took the focus inside the palette
    // The key goes to the focused list yet ends up in the search field, which also takes the
    // focus.
    press(Qt::Key_X);
    EXPECT_TRUE(palette().searchField()->hasFocus());
    EXPECT_EQ(palette().searchField()->text(), "x");
}

TEST_F(CommandPaletteTest, EnterOnANoteOpensItInTheEditor) {
    vault.write("Alpha.md", "alpha text");
    vault.write("Beta.md");
    openVault();
    // Starting in graph view shows that opening a note also switches the view back to the editor.
    store->setViewMode(store::ViewMode::Graph);
    focusWindow();
    openPalette();
    type("beta");
    EXPECT_EQ(activeId(), "open-" + vault.path("Beta.md"));
    // Enter runs the active entry and starts closing; the note opens only once settle lets the
    // queued work finish.
    press(Qt::Key_Return);
    EXPECT_EQ(palette().state(), State::Closing);
    settle();
    EXPECT_EQ(store->state().activeTab, vault.path("Beta.md"));
    EXPECT_EQ(store->state().viewMode, store::ViewMode::Editor);
}

TEST_F(CommandPaletteTest, AQueryMatchingNothingShowsNoRowsAndEnterDoesNothing) {
    openVault();
    focusWindow();
    openPalette();
    type("zzzz");
    EXPECT_TRUE(list().rows().isEmpty());
    press(Qt::Key_Return);
    EXPECT_EQ(palette().state(), State::Shown);
}

TEST_F(CommandPaletteTest, ReopeningShowsAnEmptyQueryAndTheFullList) {
    vault.write("a.md");
    vault.write("b.md");
    openVault();
    focusWindow();
    openPalette();
    const QStringList full = shownRows();
    type("b");
    EXPECT_NE(shownRows(), full);
    // Filtering and moving the active row before closing checks that neither survives a reopen.
    press(Qt::Key_Down);
    press(Qt::Key_Escape);
    palette().finishAnimations();
    openPalette();
    EXPECT_EQ(palette().searchField()->text(), "");
    EXPECT_EQ(shownRows(), full);
    EXPECT_EQ(list().activeRow(), 1);
}

TEST_F(CommandPaletteTest, RowsFollowTheLatestTextAtMostEveryThrottleTurn) {
    vault.write("graph.md");
    vault.write("other.md");
    openVault();
    focusWindow();
    openPalette();
    const QStringList onlyOther{"[Files]", "open-" + vault.path("other.md")};
    // No event loop runs between these keys, so the throttle cannot turn: the first key
    // shows at once, the others wait.
    QTest::keyClicks(palette().searchField(), "oth");
    const QStringList afterFirstKey = shownRows();
    EXPECT_NE(afterFirstKey, onlyOther);
    EXPECT_TRUE(afterFirstKey.contains("graph-view")); // "o" is in "Open Graph View"
    // waitUntil runs the event loop, so the throttle turns and the rows catch up with the full
    // text.
    EXPECT_TRUE(waitUntil([&] { return shownRows() == onlyOther; }));

    // Enter before the rows caught up chooses from the rows on screen.
    palette().searchField()->clear();
    // Clearing and flushing shows the rows for the empty text before the next keys arrive.
    palette().flushSearch();
    QTest::keyClicks(palette().searchField(), "grap");
    const QString first = activeId();
    // Enter takes the row on screen, new-note, rather than one matching the typed text, so
    // Untitled.md gets created.
    press(Qt::Key_Return);
    EXPECT_EQ(first, "new-note"); // the rows of "" until the throttle turns
    settle();
    EXPECT_TRUE(noteExists("Untitled.md"));
}

TEST_F(CommandPaletteTest, ANewNoteKeepsTheActiveRowAndJoinsTheList) {
    vault.write("a.md");
    openVault();
    focusWindow();
    openPalette();
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(list().activeRow(), 4);
    // The note is created through the store while the palette stays open; detach starts the task
    // without awaiting it, and settle lets it and the rescan finish.
    zorel::async::detach(store->createFile("Untitled"));
    settle();
    // Six rows: two headers, two commands, a and the new note; the active row stays on a at 4
    // instead of resetting.
    EXPECT_EQ(list().rows().size(), 6);
    EXPECT_EQ(list().activeRow(), 4);
    EXPECT_EQ(palette().entries().last().id, "open-" + vault.path("Untitled.md"));
}

TEST_F(CommandPaletteTest, SingleKeysRunTheCommandsOnlyOutsideTextAndWithoutModifiers) {
    openVault();
    focusWindow();
    workspace->setFocus();
    ASSERT_TRUE(waitUntil([&] { return workspace->hasFocus(); }));

    // Both presses carry an extra Shift, so neither the new-note nor the palette shortcut fires.
    press(Qt::Key_N, Qt::ShiftModifier);
    press(Qt::Key_K, Qt::ShiftModifier | commandKey);
    settle();
    EXPECT_FALSE(noteExists("Untitled.md"));
    EXPECT_EQ(palette().state(), State::Hidden);

    press(Qt::Key_G);
    EXPECT_EQ(store->state().viewMode, store::ViewMode::Graph);
    EXPECT_EQ(palette().state(), State::Hidden);

    QLineEdit field(workspace);
    field.show();
    field.setFocus();
    ASSERT_TRUE(waitUntil([&] { return field.hasFocus(); }));
    // In a text field the key types a letter instead of running the command.
    press(Qt::Key_N);
    settle();
    EXPECT_EQ(field.text(), "n");
    EXPECT_FALSE(noteExists("Untitled.md"));

    workspace->setFocus();
    press(Qt::Key_N);
    settle();
    EXPECT_TRUE(noteExists("Untitled.md"));
}

TEST_F(CommandPaletteTest, SingleKeysAreOffWhileShownAndOnWhileClosing) {
    openVault();
    focusWindow();
    openPalette();
    // While the palette is shown, G reaches the search field as text even with the list focused.
    palette().resultList()->setFocus();
    press(Qt::Key_G);
    EXPECT_EQ(store->state().viewMode, store::ViewMode::Editor);
    EXPECT_EQ(palette().searchField()->text(), "g");
    press(Qt::Key_Escape);
    // No finishAnimations runs, so the palette is still Closing, yet the single key already works
    // again.
    workspace->setFocus();
    press(Qt::Key_G);
    EXPECT_EQ(store->state().viewMode, store::ViewMode::Graph);
}

TEST_F(CommandPaletteTest, NewNoteOnTheWelcomeScreenCreatesNothing) {
    focusWindow();
    press(Qt::Key_N);
    settle();
    EXPECT_FALSE(store->state().vaultPath.has_value());
    // With no vault only the two command entries are listed, and no note was made.
    EXPECT_EQ(palette().entries().size(), 2);
}

TEST_F(CommandPaletteTest, HoverActivatesOnlyAfterThePointerMoved) {
    vault.write("a.md");
    vault.write("b.md");
    openVault();
    focusWindow();
    openPalette();
    QWidget* viewport = list().viewport();
    const QPoint overLast = list().rowRect(5).center();
    QMouseEvent resting(QEvent::MouseMove, overLast, viewport->mapToGlobal(overLast), Qt::NoButton,
                        {}, {});
    // Rows appear under a pointer that has not moved: nothing changes.
    list().setRows(&palette().entries(), list().rows(), 1);
    QCursor::setPos(viewport->mapToGlobal(overLast));
    list().setRows(&palette().entries(), list().rows(), 1);
    QCoreApplication::sendEvent(viewport, &resting);
    EXPECT_EQ(list().activeRow(), 1);
    // A real move to row 4 does make it active.
    QTest::mouseMove(viewport, list().rowRect(4).center());
    EXPECT_EQ(list().activeRow(), 4);
    // A click runs the row under it, b, and closes the palette.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, list().rowRect(5).center());
    EXPECT_EQ(palette().state(), State::Closing);
    settle();
    EXPECT_EQ(store->state().activeTab, vault.path("b.md"));
}

} // namespace
