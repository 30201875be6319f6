/*
 * Tests the undo history through a Session that applies each transaction to an editor state,
 * records what was applied in a History, and controls the clock that History reads. Setting `now`
 * before a change decides whether it groups with the previous step, so each test sets the time
 * first and then acts. The cases cover grouping by time and place, selection-only changes,
 * restoring the selection, clearing redo, the cap on steps, and the trailing paragraph not
 * counting as a step.
 */
#include "builder.h"

#include "editor/model/history.h"

#include <gtest/gtest.h>

using namespace zorel::editor;
using namespace zorel::editor::test;

namespace {

// An editor reduced to what the history sees: a state, a history and a clock in our hand.
struct Session {
    // The clock lambda reads this Session's own `now`, so History sees whatever time the test set
    // just before each record.
    explicit Session(const Doc& d) : state(stateFor(d)), history([this] { return now; }) {}

    // What gets recorded is `applied.transaction`, the one applyTransaction actually ran, which
    // can carry more than `tr` (the last test shows a cursor placement that also changes the
    // document).
    void apply(Transaction tr) {
        auto applied = state.applyTransaction(std::move(tr));
        history.record(applied.transaction);
        state = applied.state;
    }
    // Inserts at the current selection after moving the clock to `at`.
    void type(const QString& text, qint64 at) {
        now = at;
        apply(state.tr().insertText(text));
    }
    // Returns false and leaves the state unchanged when History has nothing to undo; otherwise the
    // inverse goes through apply and is recorded like any other change.
    bool undo() {
        auto tr = history.undo(state);
        if (tr)
            apply(*tr);
        return tr.has_value();
    }
    bool redo() {
        auto tr = history.redo(state);
        if (tr)
            apply(*tr);
        return tr.has_value();
    }

    qint64 now = 0;
    EditorState state;
    History history;
};

} // namespace

// The limit is strict: "a" at 1000 and "b" at 1499 form one step, so one undo empties the
// paragraph; at 1500 or later they are two steps and one undo leaves "a".
TEST(HistoryTest, TypingInOnePlaceGroupsWithinFiveHundredMilliseconds) {
    struct Case {
        qint64 gap;
        int undoSteps;
    };
    for (const Case c : {Case{499, 1}, Case{500, 2}, Case{501, 2}}) {
        Session s(doc(p("<a>")));
        s.type("a", 1000);
        s.type("b", 1000 + c.gap);
        EXPECT_EQ(s.history.undoDepth(), c.undoSteps) << "gap " << c.gap;
        s.undo();
        EXPECT_EQ(s.state.doc(), (c.undoSteps == 1 ? doc(p()) : doc(p("a"))).node)
            << "gap " << c.gap;
    }
}

// "far away" spans positions 4 to 12, so 12 is the end of the second paragraph, away from the
// cursor after "a"; only 100 ms pass, yet the distance alone starts a second step.
TEST(HistoryTest, AChangeElsewhereStartsANewStep) {
    Session s(doc(p("<a>"), p("far away")));
    s.type("a", 0);
    s.now = 100;
    s.apply(s.state.tr().insertText("Z", 12, 12));
    EXPECT_EQ(s.history.undoDepth(), 2);
    s.undo();
    EXPECT_EQ(s.state.doc(), doc(p("a"), p("far away")).node);
}

// The cursor leaves and comes back to 4, right after "c", so "d" still joins the step of "c" and
// the two selection changes add nothing.
TEST(HistoryTest, SelectionMovesDoNotEnterTheHistory) {
    Session s(doc(p("ab<a>")));
    s.type("c", 0);
    s.now = 100;
    s.apply(s.state.tr().setSelection(Selection::cursor(s.state.doc(), 1)));
    s.apply(s.state.tr().setSelection(Selection::cursor(s.state.doc(), 4)));
    s.type("d", 200);
    EXPECT_EQ(s.history.undoDepth(), 1);
}

TEST(HistoryTest, UndoRestoresTheSelectionAndRedoComesBack) {
    Session s(doc(p("one <a>two<b> three")));
    s.now = 0;
    s.apply(s.state.tr().deleteSelection());
    s.type("2", 1000);
    EXPECT_EQ(s.state.doc(), doc(p("one 2 three")).node);
    ASSERT_TRUE(s.undo());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.state.doc(), doc(p("one two three")).node);
    EXPECT_EQ(s.state.selection().from(), 5);
    EXPECT_EQ(s.state.selection().to(), 8);
    EXPECT_FALSE(s.undo());

    ASSERT_TRUE(s.redo());
    EXPECT_EQ(s.state.doc(), doc(p("one  three")).node);
    ASSERT_TRUE(s.redo());
    EXPECT_EQ(s.state.doc(), doc(p("one 2 three")).node);
    EXPECT_FALSE(s.redo());
}

// "b" comes 1000 ms after "a" and is its own step; undoing it leaves one redo, which typing "c"
// then discards.
TEST(HistoryTest, ANewChangeEmptiesTheRedoList) {
    Session s(doc(p("<a>")));
    s.type("a", 0);
    s.type("b", 1000);
    s.undo();
    EXPECT_EQ(s.history.redoDepth(), 1);
    s.type("c", 2000);
    EXPECT_EQ(s.history.redoDepth(), 0);
    EXPECT_FALSE(s.redo());
    EXPECT_EQ(s.state.doc(), doc(p("ac")).node);
}

// Each of the 101 typings is 1000 ms after the last, so each is its own step; the oldest one is
// dropped to keep 100.
TEST(HistoryTest, HoldsAtMostOneHundredSteps) {
    Session s(doc(p("<a>")));
    for (int i = 0; i < 101; ++i)
        s.type("x", qint64(i) * 1000);
    EXPECT_EQ(s.history.undoDepth(), 100);
    while (s.undo()) {
    }
    // The first change can no longer be undone.
    EXPECT_EQ(s.state.doc(), doc(p("x")).node);
}

// Placing the cursor appends an empty paragraph after the heading without creating a step, and
// undoing the typed "x" returns to that two-block document, not to the bare heading.
TEST(HistoryTest, TheInvariantParagraphAloneIsNotAnUndoStep) {
    Session s(doc(h1("T<a>")));
    s.apply(s.state.tr().setSelection(Selection::cursor(s.state.doc(), 2)));
    EXPECT_EQ(s.state.doc(), doc(h1("T"), p()).node);
    EXPECT_EQ(s.history.undoDepth(), 0);
    s.type("x", 0);
    s.undo();
    EXPECT_EQ(s.state.doc(), doc(h1("T"), p()).node);
}
