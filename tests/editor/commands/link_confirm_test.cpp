#include "editor/commands/link_commands.h"

#include "builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::commands {
namespace {

using namespace test;

// Confirming the link dialog without display text, with a cursor: inside a link that link
// takes the new address; elsewhere the link becomes pending for the text typed next.
TEST(LinkConfirmTest, ACursorInsideALinkChangesThatLink) {
    struct Case {
        const char* name;
        Doc before;
        QString address;
        Doc after;
    };
    const QString url = "https://new.org";
    const std::vector<Case> cases = {
        {"inside", doc(p("x ", a("old", "li<a>nk"), " y")), url,
         doc(p("x ", a(url, "link"), " y"))},
        {"at its end", doc(p("x ", a("old", "link<a>"), " y")), url,
         doc(p("x ", a(url, "link"), " y"))},
        {"partly bold", doc(p(a("old", "li<a>", strong("nk")))), url,
         doc(p(a(url, "li", strong("nk"))))},
        {"only the link around the cursor", doc(p(a("u1", "ab"), a("u2", "c<a>d"))), url,
         doc(p(a("u1", "ab"), a(url, "cd")))},
        {"refused address", doc(p(a("old", "li<a>nk"))), "foo:bar", doc(p(a("old", "link")))},
    };
    for (const auto& c : cases) {
        EditorState state = stateFor(c.before);
        confirmLink(c.address, {})(state, [&](Transaction tr) { state = state.apply(tr); });
        EXPECT_EQ(state.doc(), c.after.node) << c.name;
        EXPECT_EQ(state.selection().head(), c.before.tag("a")) << c.name;
    }

    // Just before a link the cursor is not in it: the link waits for the text typed next.
    EditorState state = stateFor(doc(p("x <a>", a("old", "link"))));
    ASSERT_TRUE(confirmLink(url, {})(state, [&](Transaction tr) { state = state.apply(tr); }));
    EXPECT_EQ(state.doc(), doc(p("x ", a("old", "link"))).node);
    ASSERT_TRUE(state.storedMarks());
    EXPECT_EQ(state.storedMarks()->value(0).attrs.value("href"), url);
}

} // namespace
} // namespace zorel::editor::commands
