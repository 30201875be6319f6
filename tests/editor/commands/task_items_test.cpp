/*
 * Tests task markers in list items: taskStateAt reads a "[ ]" or "[x]"/"[X]" marker followed by a
 * space, and only in the first paragraph of a list item. toggleTask flips that marker through a
 * single dispatched transaction.
 */
#include "editor/commands/task_items.h"

#include "builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::commands {
namespace {

using namespace test;

TEST(TaskItems, OnlyAnItemsFirstParagraphWithAMarkerIsATask) {
    const Doc d = doc(ul(li(p("<o>[ ] a"), p("<s>[ ] second")), li(p("<d>[X] b"))),
                      ol(li(p("<n>[x]no space"))), p("<t>[ ] top"));
    // Each tag sits at the start of a paragraph's text, so one less is the paragraph's own
    // position, which taskStateAt and toggleTask take.
    auto at = [&](const char* tag) { return taskStateAt(d.node, d.tag(tag) - 1); };
    EXPECT_EQ(at("o"), TaskState::Open);
    EXPECT_EQ(at("d"), TaskState::Done);
    EXPECT_EQ(at("s"), TaskState::NotATask);
    EXPECT_EQ(at("n"), TaskState::NotATask);
    EXPECT_EQ(at("t"), TaskState::NotATask);
    EXPECT_FALSE(canRun(toggleTask(d.tag("t") - 1), stateFor(d)));
}

TEST(TaskItems, ToggleChangesTheMarkerInOneChange) {
    const Doc d = doc(ul(li(p("<o>[ ] a ", strong("b"))), li(p("<d>[X] c"))), p());
    EditorState state = stateFor(d);
    int changes = 0;
    const Dispatch apply = [&](Transaction tr) {
        ++changes;
        state = state.apply(tr);
    };
    ASSERT_TRUE(toggleTask(d.tag("o") - 1)(state, apply));
    ASSERT_TRUE(toggleTask(d.tag("d") - 1)(state, apply));
    EXPECT_EQ(changes, 2);
    // Open "[ ]" becomes lowercase "[x]" and done "[X]" becomes "[ ]", and the bold text after the
    // marker is kept.
    EXPECT_EQ(state.doc(), doc(ul(li(p("[x] a ", strong("b"))), li(p("[ ] c"))), p()).node);
}

} // namespace
} // namespace zorel::editor::commands
