#include "editor/commands/editor_session.h"

#include "builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::commands {
namespace {

using namespace test;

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
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(session.run(chain({refuses})));
}

TEST(SessionTest, AppliesRecordsAndTellsTheListener) {
    qint64 now = 0;
    EditorSession session(doc(p("ab")).node, [&] { return now; });
    int told = 0;
    session.setListener([&](const Transaction& tr, const EditorState& before) {
        ++told;
        EXPECT_EQ(tr.docBefore(), before.doc());
    });
    session.typeText(QStringLiteral("x"));
    now += 1000;
    session.typeText(QStringLiteral("y"));
    EXPECT_EQ(session.state().doc(), doc(p("xyab")).node);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(session.history().undoDepth(), 2);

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
    EXPECT_FALSE(session.undo());
}

} // namespace
} // namespace zorel::editor::commands
