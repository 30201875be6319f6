/*
 * Tests wiki-link autocompletion. findSuggestion finds an open "[[" before a bare cursor and gives
 * the typed query with its range. matchingNames filters note names for the list, and stepHighlight
 * and clampHighlight move the highlighted row. chooseSuggestion replaces the range with the
 * finished link and puts the cursor after it, and the last check shows how the writer stores that
 * text.
 */
#include "editor/commands/wiki_link_suggestion.h"

#include "editor/format/markdown_writer.h"

#include "builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::commands {
namespace {

using namespace test;

// "[[" triggers at the start of a paragraph or a text run, or after an ordinary space, but not
// after a tab, a no-break space or a letter. The query ends at the cursor. A bar, "#", closing
// brackets, a hard break, a code-block newline or a selected range give no suggestion.
TEST(WikiLinkSuggestionTest, TriggerRules) {
    struct Case {
        const char* name;
        Doc d;
        std::optional<QString> query; // none: no suggestion
    };
    const std::vector<Case> cases = {
        {"after a space", doc(p("See [[Alp<a>")), "Alp"},
        {"at the start of a paragraph", doc(p("[[<a>")), ""},
        {"directly after a letter", doc(p("x[[<a>")), std::nullopt},
        {"after bold text, a run of its own", doc(p(strong("bold"), "[[Al<a>")), "Al"},
        {"query with spaces", doc(p("[[my no<a>")), "my no"},
        {"cursor inside the query", doc(p("[[Al<a>pha")), "Al"},
        {"last of two stretches", doc(p("[[a [[b<a>")), "b"},
        {"a second [[ without white space before it", doc(p("x [[a x[[b<a>")), "a x[[b"},
        {"after a tab", doc(p("[[a\t[[b<a>")), std::nullopt},
        {"after a no-break space", doc(p(QStringLiteral("a\u00a0[[x<a>"))), std::nullopt},
        {"finished link", doc(p("see [[Alpha]] for<a>")), std::nullopt},
        {"alias begun", doc(p("[[a|b<a>")), std::nullopt},
        {"anchor begun", doc(p("[[a#<a>")), std::nullopt},
        {"cursor before the brackets", doc(p("<a>[[x")), std::nullopt},
        {"after a hard break", doc(p("[[x", br(), "<a>")), std::nullopt},
        {"a range is selected", doc(p("<a>[[x<b>")), std::nullopt},
        {"code block", doc(pre("[[Al<a>")), "Al"},
        {"new line in a code block", doc(pre("[[Al\nx<a>")), std::nullopt},
        {"inline code", doc(p("a ", code("[[x<a>"))), "x"},
    };
    for (const auto& c : cases) {
        const auto found = findSuggestion(stateFor(c.d));
        ASSERT_EQ(found.has_value(), c.query.has_value()) << c.name;
        if (!found)
            continue;
        EXPECT_EQ(found->query, *c.query) << c.name;
        EXPECT_EQ(found->to, c.d.tag("a")) << c.name;
        // The range runs from the brackets to the cursor, so it covers "[[" followed by the query.
        EXPECT_EQ(c.d.node.textBetween(found->from, found->to), "[[" + *c.query) << c.name;
    }
}

TEST(WikiLinkSuggestionTest, ListsAtMostEightMatchingNamesInOrder) {
    const QStringList names = {"Alpha", "Beta", "alps", "My notes", "Gamma", "ALPINE", "x"};
    // Matching ignores case and finds the query anywhere in a name, and "my no" matches "My notes"
    // with its space. The results are indexes in list order.
    EXPECT_EQ(matchingNames(names, "alp"), (QList<int>{0, 2, 5}));
    EXPECT_EQ(matchingNames(names, "ALP"), (QList<int>{0, 2, 5}));
    EXPECT_EQ(matchingNames(names, "my no"), (QList<int>{3}));
    EXPECT_EQ(matchingNames(names, "zzz"), QList<int>{});

    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("Note %1").arg(i);
    // An empty query matches every name, but the list stops at maxSuggestions, which these cases
    // show to be eight.
    EXPECT_EQ(matchingNames(many, ""), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(matchingNames(many, "note").size(), maxSuggestions);
    // "1" matches "Note 1", "Note 10" and "Note 11" by substring, in list order.
    EXPECT_EQ(matchingNames(many, "1"), (QList<int>{1, 10, 11}));
}

TEST(WikiLinkSuggestionTest, HighlightWrapsAroundAndStaysOnTheList) {
    // The first argument is the highlighted row and the second the list's length. Moving past
    // either end wraps around, and an empty list gives 0.
    EXPECT_EQ(stepHighlight(7, 8, Step::Down), 0);
    EXPECT_EQ(stepHighlight(0, 8, Step::Up), 7);
    EXPECT_EQ(stepHighlight(3, 8, Step::Down), 4);
    EXPECT_EQ(stepHighlight(3, 8, Step::Up), 2);
    EXPECT_EQ(stepHighlight(0, 1, Step::Down), 0);
    EXPECT_EQ(stepHighlight(0, 0, Step::Up), 0);
    // clampHighlight keeps a row on a shorter list: 5 on three rows becomes 2, and any row on an
    // empty list becomes 0.
    EXPECT_EQ(clampHighlight(5, 3), 2);
    EXPECT_EQ(clampHighlight(1, 3), 1);
    EXPECT_EQ(clampHighlight(1, 0), 0);
}

TEST(WikiLinkSuggestionTest, ChoosingReplacesTheRangeWithTheLink) {
    struct Case {
        const char* name;
        Doc before;
        Doc after;
    };
    const std::vector<Case> cases = {
        {"plain", doc(p("See [[Alp<a>")), doc(p("See [[Alpha]]<a>"))},
        {"keeps the text after the cursor", doc(p("[[al<a> x")), doc(p("[[Alpha]]<a> x"))},
        {"marks in force", doc(p(strong("See [[Alp<a>"))), doc(p(strong("See [[Alpha]]<a>")))},
        {"code block", doc(pre("[[<a>"), p()), doc(pre("[[Alpha]]<a>"), p())},
    };
    for (const auto& c : cases) {
        EditorState state = stateFor(c.before);
        const auto range = findSuggestion(state);
        ASSERT_TRUE(range) << c.name;
        // The query stops at the cursor, so text after it such as " x" stays in place. The
        // inserted link carries the marks in force, and the cursor lands after "]]".
        ASSERT_TRUE(chooseSuggestion(*range, "Alpha")(state, [&](Transaction tr) {
            state = state.apply(tr);
        })) << c.name;
        EXPECT_EQ(state.doc(), c.after.node) << c.name;
        EXPECT_EQ(state.selection().head(), c.after.tag("a")) << c.name;
    }
    // The note file stores the typed link with escaped brackets.
    EditorState state = stateFor(doc(p("See [[Alp<a>")));
    chooseSuggestion(*findSuggestion(state),
                     "Alpha")(state, [&](Transaction tr) { state = state.apply(tr); });
    // The link is stored as plain text in the document, so the writer escapes each bracket.
    EXPECT_EQ(format::writeMarkdown(state.doc()), "See \\[\\[Alpha\\]\\]");
}

} // namespace
} // namespace zorel::editor::commands
