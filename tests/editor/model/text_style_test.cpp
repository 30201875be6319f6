/*
 * Drives the text-style commands through editor states. Setting one attribute over a selection
 * adds it to each text run's span beside the attributes already there, and leaves the code run as
 * it was. Removing the colour drops spans that hold nothing else. At a cursor, the attribute waits
 * for the next typed text.
 */
#include "builder.h"

#include "editor/model/text_style.h"

#include <gtest/gtest.h>

using namespace zorel::editor;
using namespace zorel::editor::test;

TEST(TextStyleTest, TextStyleKeepsTheOtherAttributeAndColourRemovalDropsEmptyStyles) {
    EditorState state =
        stateFor(doc(p("<a>a", span({{"fontSize", "18px"}}, "b"), code("c"), "<b>")));
    Transaction tr = state.tr();
    setTextStyleAttribute(tr, "color", "#a78bfa");
    state = state.apply(tr);
    EXPECT_EQ(state.doc(),
              doc(p(span({{"color", "#a78bfa"}}, "a"),
                    span({{"color", "#a78bfa"}, {"fontSize", "18px"}}, "b"), code("c")))
                  .node);
    tr = state.tr();
    removeTextColor(tr);
    state = state.apply(tr);
    EXPECT_EQ(state.doc(), doc(p("a", span({{"fontSize", "18px"}}, "b"), code("c"))).node);

    // With a cursor the style is pending for the next typed text.
    state = stateFor(doc(p("x<a>")));
    tr = state.tr();
    setTextStyleAttribute(tr, "fontSize", "24px");
    state = state.apply(tr);
    state = state.apply(state.tr().insertText("y"));
    EXPECT_EQ(state.doc(), doc(p("x", span({{"fontSize", "24px"}}, "y"))).node);
}
