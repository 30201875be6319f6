/*
 * Tests the editing session from the command level up. A chain tries its commands in order and
 * stops at the first that accepts, and a dry run through canRun leaves the document as it was. The
 * session applies typing, tells its listener and records undo steps, while resetDocument swaps in
 * a new document and history without telling the listener. The later tests drive a ScriptedSession
 * whose clock the steps move, checking how typing is grouped into undo steps and how many steps
 * are kept.
 */
#include "editor/commands/editor_session.h"

#include "session_cases.h"

#include "builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::commands {
namespace {

using namespace test;

// typesX only changes the document when it is given a dispatch, so the unchanged document after
// canRun shows the dry run passed none.
TEST(ChainTest, TriesCommandsInOrderAndDryRunsChangeNothing) {
    int calls = 0;
    const Command refuses = [&](const EditorState&, const Dispatch&) {
        ++calls;
        return false;
    };
    const Command typesX = [](const EditorState& state, const Dispatch& dispatch) {
        if (dispatch) {
            Transaction tr = state.tr();
            tr.insertText(QStringLiteral("x"));
            dispatch(std::move(tr));
        }
        return true;
    };
    EditorSession session(doc(p("ab")).node);
    EXPECT_TRUE(canRun(chain({refuses, typesX}), session.state()));
    EXPECT_EQ(session.state().doc(), doc(p("ab")).node);
    EXPECT_TRUE(session.run(chain({refuses, typesX, refuses})));
    EXPECT_EQ(session.state().doc(), doc(p("xab")).node);
    // Two calls: one from the dry run and one from the first command of the real run. The third
    // command is never reached, because typesX accepted before it.
    EXPECT_EQ(calls, 2);
    // A chain in which every command refuses reports false from run.
    EXPECT_FALSE(session.run(chain({refuses})));
}

TEST(SessionTest, AppliesRecordsAndTellsTheListener) {
    // The session reads this clock. Moving it 1000 between the two keys keeps them as separate
    // undo steps, which the depth of 2 below confirms.
    qint64 now = 0;
    EditorSession session(doc(p("ab")).node, [&] { return now; });
    int told = 0;
    session.setListener([&](const Transaction& tr, const EditorState& before) {
        ++told;
        // The listener gets the state from before the change, so the transaction's starting
        // document must equal it.
        EXPECT_EQ(tr.docBefore(), before.doc());
    });
    session.typeText(QStringLiteral("x"));
    now += 1000;
    session.typeText(QStringLiteral("y"));
    EXPECT_EQ(session.state().doc(), doc(p("xyab")).node);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(session.history().undoDepth(), 2);

    // Undo takes back only the later "y", because the pause kept the two typings apart.
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.state().doc(), doc(p("xab")).node);
    EXPECT_TRUE(session.redo());
    EXPECT_EQ(session.state().doc(), doc(p("xyab")).node);
}

TEST(SessionTest, ADocumentFromOutsideStartsAFreshHistoryUntold) {
    EditorSession session(doc(p("ab")).node);
    session.typeText(QStringLiteral("x"));
    bool told = false;
    session.setListener([&](const Transaction&, const EditorState&) { told = true; });
    session.resetDocument(doc(p("new")).node);
    EXPECT_FALSE(told);
    EXPECT_EQ(session.state().doc(), doc(p("new")).node);
    // Undo fails because resetDocument left no history behind.
    EXPECT_FALSE(session.undo());
}

} // namespace
} // namespace zorel::editor::commands

namespace zorel::editor::commands::test {
namespace {

// A 400 pause stays in the burst but a 500 pause splits it. Moving the cursor also starts a new
// step. In the last case, typing "c" after the undo drops the undone "b", so redo has nothing to
// give back and the result stays "ac".
TEST(HistoryThroughSessionTest, GroupsTypingWithinHalfASecondInOnePlace) {
    const std::vector<SessionCase> cases = {
        {"one burst is one step",
         doc(p("<a>")),
         {"type ab", "wait 400", "type c", "undo"},
         doc(p())},
        {"a pause starts a new step",
         doc(p("<a>")),
         {"type ab", "wait 500", "type c", "undo"},
         doc(p("ab"))},
        {"another place starts a new step",
         doc(p("<a>x")),
         {"type a", "wait 100", "key ArrowRight", "type b", "undo"},
         doc(p("ax"))},
        {"redo gives it back", doc(p("<a>")), {"type ab", "undo", "redo"}, doc(p("ab"))},
        {"a new change empties the redo list",
         doc(p("<a>")),
         {"type a", "wait 600", "type b", "undo", "type c", "redo"},
         doc(p("ac"))},
    };
    for (const SessionCase& c : cases)
        expectCase(c);
}

TEST(HistoryThroughSessionTest, KeepsAHundredSteps) {
    ScriptedSession scripted(doc(p("<a>")));
    // Each 600 wait separates the typings, so there are 101 single steps, one more than the
    // history keeps.
    for (int i = 0; i < 101; ++i) {
        scripted.step("type x");
        scripted.step("wait 600");
    }
    EditorSession& session = scripted.session;
    int undone = 0;
    while (session.undo())
        ++undone;
    EXPECT_EQ(undone, 100);
    // The first change can no longer be undone.
    EXPECT_EQ(session.state().doc(), doc(p("x")).node);
}

} // namespace
} // namespace zorel::editor::commands::test
