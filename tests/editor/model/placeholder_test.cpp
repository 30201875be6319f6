#include "builder.h"

#include "editor/model/placeholder.h"

#include <gtest/gtest.h>

using namespace zorel::editor;
using namespace zorel::editor::test;

TEST(PlaceholderTest, PlaceholderMarksTheEmptyBlockAtTheAnchor) {
    // A new note: visible placeholder on its only paragraph.
    auto decorations = placeholderDecorations(stateFor(doc(p("<a>"))));
    ASSERT_EQ(decorations.size(), 1u);
    EXPECT_TRUE(decorations[0].editorEmpty);
    EXPECT_TRUE(decorations[0].visible);

    // The first typed letter hides it.
    EditorState state = stateFor(doc(p("<a>")));
    state = state.apply(state.tr().insertText("a"));
    EXPECT_TRUE(placeholderDecorations(state).empty());

    // Deleting everything shows it again.
    state = state.apply(state.tr().setSelection(Selection::all(state.doc())).deleteSelection());
    ASSERT_EQ(placeholderDecorations(state).size(), 1u);
    EXPECT_TRUE(placeholderDecorations(state)[0].visible);

    // An empty heading in an empty document is marked but shows nothing.
    decorations = placeholderDecorations(stateFor(doc(h1("<a>"), p())));
    ASSERT_EQ(decorations.size(), 1u);
    EXPECT_TRUE(decorations[0].editorEmpty);
    EXPECT_FALSE(decorations[0].visible);

    // An empty paragraph in a document with text: "is-empty" only.
    decorations = placeholderDecorations(stateFor(doc(p("text"), p("<a>"))));
    ASSERT_EQ(decorations.size(), 1u);
    EXPECT_FALSE(decorations[0].editorEmpty);
    EXPECT_FALSE(decorations[0].visible);

    // Not inside lists or quotes.
    EXPECT_TRUE(placeholderDecorations(stateFor(doc(blockquote(p("<a>")), p()))).empty());
}
