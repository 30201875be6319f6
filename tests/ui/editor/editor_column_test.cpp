/*
 * Runs the editor pane over a real store, host and temporary vault, typing keys and clicking into
 * the editor, and checks which texts are written, what the pane shows and what the status label
 * reads. The fixture routes writes through its own save function so tests can see, fail or hold
 * them, and moves a manual clock; the same 400 ms quiet period, 600 ms settle delay and 5000 ms
 * retry apply as in AutoSave. Later tests add a quit sequence to check that quitting flushes
 * waiting saves and asks about writes that fail.
 */
#include "editor_column_fixture.h"

#include "editor/format/markdown_reader.h"
#include "host/quit_sequence.h"
#include "ui/editor/note_title.h"
#include "ui/editor/save_status_label.h"
#include "ui/theme/tokens.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>

using namespace zorel;
using namespace zorel::testing;
using store::ViewMode;
using ui::SaveStatus;

namespace {

// Every test starts with two notes in the vault and the vault open, but no note open.
class EditorColumn : public EditorColumnTest {
protected:
    EditorColumn() {
        vault.write("A.md", "# Alpha\n\nfirst note");
        vault.write("B.md", "second note");
        openVault();
    }
};

TEST_F(EditorColumn, OpeningANoteShowsItAndWritesNothing) {
    EXPECT_EQ(editor(), nullptr);
    open("A.md");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editorText(), "# Alpha\n\nfirst note");
    EXPECT_EQ(pane->noteName(), "A");
    ASSERT_NE(pane->title(), nullptr);
    EXPECT_EQ(pane->title()->text(), "A");
    EXPECT_FALSE(editor()->hasFocus()); // the new editor does not take the focus
    EXPECT_EQ(pane->saveStatusText(), "Saved");
    // Opening only reads the file, so even 10 seconds later nothing has been written.
    at(10000);
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(EditorColumn, TypingWritesOnceAfterTheQuietPeriodWithTheStatusAlongTheWay) {
    open("A.md");
    editor()->focusDocument();
    type("x");
    EXPECT_EQ(pane->saveStatusText(), "Saving…");
    EXPECT_TRUE(pane->saveStatus()->property("saving").toBool());
    at(200);
    // Typing again at 200 moves the write to 600; it completes during at(600), and the status
    // stays "Saving" until 600 plus the 600 ms settle delay.
    type("yz");
    at(599);
    EXPECT_TRUE(writes.isEmpty());
    at(600);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].path, note("A.md"));
    EXPECT_EQ(writes[0].text, editorText());
    EXPECT_EQ(vault.read("A.md"), editorText().toUtf8());
    EXPECT_EQ(pane->saveStatusText(), "Saving…");
    at(1200);
    EXPECT_EQ(pane->saveStatusText(), "Saved");
    EXPECT_FALSE(pane->saveStatus()->property("saving").toBool());
    EXPECT_EQ(writes.size(), 1);
}

// The first change of a note whose last block is not a paragraph (here the first placement
// of the cursor) adds the trailing paragraph, and that is saved once.
TEST_F(EditorColumn, ANoteEndingInAListIsWrittenOnceAfterTheFirstClick) {
    vault.write("List.md", "Items:\n\n- one\n- two");
    open("List.md");
    at(1000);
    EXPECT_TRUE(writes.isEmpty());
    // 20 and 8 pixels inside the document origin fall in the first line, so the click places the
    // cursor there.
    const QPoint inFirstLine = editor()->documentOrigin().toPoint() + QPoint(20, 8);
    // The click at 1000 adds the trailing paragraph, and that change is written at 1400.
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, inFirstLine);
    at(1400);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].text, editorText());
    EXPECT_EQ(editor()->state().doc().lastChild().type(), editor::NodeType::Paragraph);
    // A second click at the same place changes nothing, so no second write follows.
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, inFirstLine);
    at(10000);
    EXPECT_EQ(writes.size(), 1);
}

TEST_F(EditorColumn, SwitchingTabsWithASaveWaitingStillWritesTheEarlierNote) {
    open("A.md");
    open("B.md");
    store->setActiveTab(note("A.md"));
    type("!");
    const QString changed = editorText();
    at(100);
    store->setActiveTab(note("B.md"));
    // Switching to B while A's save is waiting shows B's stored text, yet A's change is still
    // written at 400 with the text typed before the switch.
    EXPECT_EQ(editorText(), "second note"); // its own stored text
    at(400);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].path, note("A.md"));
    EXPECT_EQ(writes[0].text, changed);
    EXPECT_EQ(editorText(), "second note");
}

TEST_F(EditorColumn, ClosingTheTabOrLeavingForTheGraphStillWritesTheChange) {
    open("A.md");
    open("B.md");
    type("b");
    const QString inB = editorText();
    // Closing B's tab at 0 does not drop its change; it is written at 400.
    store->closeTab(note("B.md"));
    at(400);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(vault.read("B.md"), inB.toUtf8());

    type("a"); // A is active again
    const QString inA = editorText();
    // The change at 400 is written at 800 though the editor is gone in graph view, and coming back
    // shows that text.
    store->setViewMode(ViewMode::Graph);
    settle();
    EXPECT_EQ(editor(), nullptr);
    at(800);
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(vault.read("A.md"), inA.toUtf8());
    store->setViewMode(ViewMode::Editor);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editorText(), inA);
}

TEST_F(EditorColumn, ReturningToANoteBeforeItsSaveKeepsWhatWasTyped) {
    open("A.md");
    open("B.md");
    store->setActiveTab(note("A.md"));
    type("1");
    at(100);
    store->setActiveTab(note("B.md"));
    at(200);
    // The write would land at 400, so at 200 the store still has A without "1"; the editor must
    // show the typed text anyway.
    store->setActiveTab(note("A.md")); // the store's text still lacks "1"
    const QString typed = editorText();
    EXPECT_TRUE(typed.contains("1"));
    holding = true;
    // With writes held, the first save starts at 400 and stops before reaching the store; "2"
    // typed then begins a new quiet period ending at 800.
    at(400); // the first editor's save is under way
    store->setActiveTab(note("B.md"));
    store->setActiveTab(note("A.md"));
    EXPECT_EQ(editorText(), typed);
    type("2"); // typed while that save is under way
    const QString more = editorText();
    holding = false;
    release();
    settle();
    // The store now holds the first save's text; the editor keeps its newer one.
    EXPECT_EQ(store->state().tabContents.value(note("A.md")), typed);
    EXPECT_EQ(editorText(), more);
    at(1000);
    EXPECT_EQ(vault.read("A.md"), more.toUtf8());
}

TEST_F(EditorColumn, ReopeningAClosedNoteBeforeItsSaveKeepsWhatWasTyped) {
    open("A.md");
    type("kept ");
    const QString typed = editorText();
    store->closeTab(note("A.md"));
    at(100);
    // Reopening at 100 reads the file, which lacks the change, yet the editor is expected to show
    // the typed text, and the write at 400 keeps it.
    open("A.md"); // reads the file, which lacks the change
    EXPECT_EQ(editorText(), typed);
    at(400);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(editorText(), typed);
    EXPECT_EQ(vault.read("A.md"), typed.toUtf8());
}

TEST_F(EditorColumn, ALongTitleWrapsAndKeepsItsLineAndSpaceBelow) {
    vault.write("A rather long note name that cannot fit on one line.md", "");
    open("A rather long note name that cannot fit on one line.md");
    const ui::NoteTitle* title = pane->title();
    ASSERT_NE(title, nullptr);
    const int oneLine = title->heightForWidth(5000);
    EXPECT_GE(oneLine, 40 + 14 + 1 + 21); // 2.4 rem at a line height of 1.2, then the line
    // At 200 pixels wide the title wraps onto at least one more 40-pixel line.
    EXPECT_GE(title->heightForWidth(200), oneLine + 40);
}

TEST_F(EditorColumn, AnOutsideChangeOfTheStoredTextReplacesTheDocument) {
    open("A.md");
    // Replaces A's entry in a copy of the whole tabContents map and sends it as a patch, as a
    // change from outside the editor would.
    const auto setStored = [&](const QString& text) {
        auto contents = store->state().tabContents;
        contents.insert(note("A.md"), text);
        store::VaultStatePatch patch;
        patch.tabContents = contents;
        store->update(patch);
    };
    const editor::Node before = editor()->state().doc();
    setStored("# Alpha\n\nfirst note"); // the same markdown: nothing to replace
    // Markdown equal to the editor's own text keeps the same document instance, so nothing is
    // replaced.
    EXPECT_TRUE(editor()->state().doc().sameInstance(before));
    setStored("changed *elsewhere*");
    EXPECT_EQ(editorText(), "changed *elsewhere*");
    EXPECT_EQ(pane->saveStatusText(), "Saved");
    // Text arriving from the store is not a change to save, so nothing is written.
    at(10000);
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(EditorColumn, AFailedWriteShowsNotSavedInRedWithTheErrorUntilATryAgainSucceeds) {
    open("A.md");
    failing = {note("A.md")};
    type("x");
    // The failed write at 400 leaves the file as it was, shows "Not saved" in red with the error
    // as its hover text, and schedules a retry at 5400.
    at(400);
    EXPECT_EQ(pane->saveStatusText(), "Not saved");
    EXPECT_EQ(pane->saveStatus()->toolTip(), "disk full");
    EXPECT_EQ(pane->saveStatus()->targetColor(), QColor("#f87171"));
    EXPECT_EQ(vault.read("A.md"), "# Alpha\n\nfirst note");
    failing.clear();
    at(5400);
    EXPECT_EQ(writes.size(), 2);
    EXPECT_EQ(vault.read("A.md"), editorText().toUtf8());
    EXPECT_EQ(pane->saveStatusText(), "Saved");
    EXPECT_TRUE(pane->saveStatus()->toolTip().isEmpty());
    // After the successful retry the hover text is cleared and the label returns to the theme's
    // tx3 color.
    EXPECT_EQ(pane->saveStatus()->targetColor(), ui::theme::color::tx3);
}

} // namespace

namespace {

// Adds a quit sequence over the window that counts how often it ends the application instead of
// ending it.
class QuittingEditorColumn : public EditorColumn {
protected:
    QuittingEditorColumn() {
        quit = new host::QuitSequence(&window, bridge.quitGuard(), [this] { ++exits; });
    }

    host::QuitSequence* quit;
    int exits = 0;
};

TEST_F(QuittingEditorColumn, QuittingWritesTheWaitingSaveBeforeTheApplicationEnds) {
    open("A.md");
    type("last words");
    const QString typed = editorText();
    // The waiting save is written before the exit, with one write only, and nothing more follows
    // later.
    quit->requestQuit(); // the clock stands still: the quiet period is not waited for
    ASSERT_TRUE(waitUntil([&] { return exits == 1; }));
    EXPECT_EQ(vault.read("A.md"), typed.toUtf8());
    EXPECT_EQ(writes.size(), 1);
    at(5000);
    EXPECT_EQ(writes.size(), 1);
}

TEST_F(QuittingEditorColumn, AWriteThatFailsAtQuitAsksAndCancelKeepsTheApplication) {
    open("A.md");
    failing = {note("A.md")};
    type("words");
    quit->requestQuit();
    ASSERT_TRUE(waitUntil([&] { return quit->openQuestion() != nullptr; }));
    QMessageBox* question = quit->openQuestion();
    // The question names the note by its name, "A", followed by the write's error.
    EXPECT_TRUE(question->informativeText().contains("A: disk full"));
    QAbstractButton* cancel = nullptr;
    for (QAbstractButton* button : question->buttons()) {
        if (button->text() == "Cancel")
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    QSignalSpy cancelled(quit, &host::QuitSequence::quitCancelled);
    cancel->click();
    ASSERT_TRUE(waitUntil([&] { return cancelled.size() == 1; }));
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(pane->saveStatusText(), "Not saved");

    failing.clear();
    // The second quit tries the failed note again; with writes succeeding, the application ends
    // and the file holds the editor's text.
    quit->requestQuit(); // tries the failed note again
    ASSERT_TRUE(waitUntil([&] { return exits == 1; }));
    EXPECT_EQ(vault.read("A.md"), editorText().toUtf8());
}

} // namespace
