/*
 * Checks automatic linking of addresses. The parameterised cases type text into a session and
 * compare the resulting document, and a table test calls findLinks, passesHostTest and
 * singleLinkIn directly on plain strings. Each SessionCase holds a name, a starting document with
 * the cursor at <a>, a list of script steps and the expected document, and expectCase plays the
 * steps and compares. Together they fix which words become links while typing and which stay text.
 */
#include "editor/commands/link_finder.h"

#include "session_cases.h"

namespace zorel::editor::commands::test {
namespace {

class AutolinkCases : public testing::TestWithParam<SessionCase> {};
// Every instantiation below feeds this one test body; tests::ByCaseName gives each instance a name
// taken from its case.
TEST_P(AutolinkCases, GiveTheDocument) {
    expectCase(GetParam());
}

// A link is made only when a following character such as a space, a closing bracket or Enter ends
// the word. Numeric hosts need a scheme, unknown domains and a trailing full stop give no link,
// and code or an existing link is left alone. Text typed at the end of a link joins it. In the
// undo case the wait puts the space in a later step than the typed word, and one undo removes both
// the space and the link.
INSTANTIATE_TEST_SUITE_P(
    Typing, AutolinkCases,
    testing::Values(
        SessionCase{"a host name with a known domain gets http",
                    doc(p("<a>")),
                    {"type see example.com now"},
                    doc(p("see ", a("http://example.com", "example.com"), " now"))},
        SessionCase{"a scheme stays",
                    doc(p("<a>")),
                    {"type https://example.org/a?b=1 "},
                    doc(p(a("https://example.org/a?b=1", "https://example.org/a?b=1"), " "))},
        SessionCase{"an e-mail address gets mailto",
                    doc(p("<a>")),
                    {"type me@example.org "},
                    doc(p(a("mailto:me@example.org", "me@example.org"), " "))},
        SessionCase{"in parentheses",
                    doc(p("<a>")),
                    {"type (example.com) "},
                    doc(p("(", a("http://example.com", "example.com"), ") "))},
        SessionCase{"in square brackets",
                    doc(p("<a>")),
                    {"type [example.com] "},
                    doc(p("[", a("http://example.com", "example.com"), "] "))},
        SessionCase{"Enter after an address",
                    doc(p("<a>")),
                    {"type example.com\nx"},
                    doc(p(a("http://example.com", "example.com")), p("x"))},
        SessionCase{
            "four numbers are no address", doc(p("<a>")), {"type 1.2.3.4 "}, doc(p("1.2.3.4 "))},
        SessionCase{"four numbers after a scheme are",
                    doc(p("<a>")),
                    {"type http://1.2.3.4 "},
                    doc(p(a("http://1.2.3.4", "http://1.2.3.4"), " "))},
        SessionCase{"an unknown domain is no address",
                    doc(p("<a>")),
                    {"type file.notatld "},
                    doc(p("file.notatld "))},
        SessionCase{"a word with a full stop after it is not one address",
                    doc(p("<a>")),
                    {"type example.com. "},
                    doc(p("example.com. "))},
        SessionCase{"the link address check refuses a bare host with a path",
                    doc(p("<a>")),
                    {"type example.org/a "},
                    doc(p("example.org/a "))},
        SessionCase{"not inside inline code",
                    doc(p(code("example.com<a>"))),
                    {"type  "},
                    doc(p(code("example.com ")))},
        SessionCase{"not in a code block",
                    doc(pre("<a>"), p()),
                    {"type example.com "},
                    doc(pre("example.com "), p())},
        SessionCase{"not over an existing link",
                    doc(p(a("u", "example.com"), "<a>")),
                    {"type  "},
                    doc(p(a("u", "example.com ")))},
        SessionCase{"text typed at the end of a link extends it",
                    doc(p(a("http://x.org", "x.org<a>"))),
                    {"type /page"},
                    doc(p(a("http://x.org", "x.org/page")))},
        SessionCase{"undo takes the link with the space",
                    doc(p("<a>")),
                    {"type a example.com", "wait 1000", "type  ", "undo"},
                    doc(p("a example.com"))}),
    tests::ByCaseName());

TEST(LinkFinderTest, FindsAddressesWithoutTheirSurroundingPunctuation) {
    struct Case {
        const char* text;
        std::vector<const char*> hrefs;
    };
    const std::vector<Case> cases = {
        {"see http://a.org/x), then www.b.com.", {"http://a.org/x", "http://www.b.com"}},
        {"mail me@x.io or mailto:you@y.org!", {"mailto:me@x.io", "mailto:you@y.org"}},
        {"wiki (https://w.org/A_(b)) and localhost:8080", {"https://w.org/A_(b)"}},
        {"bücher.de and xn--bcher-kva.de:81/p",
         {"http://bücher.de", "http://xn--bcher-kva.de:81/p"}},
        {"a.b.c, 10.0.0.1/x and foo@bar", {"http://10.0.0.1/x"}},
        {"no.tld.invalidtld example.museum", {"http://example.museum"}},
    };
    // Found and expected hrefs are compared as whole lists, so a missing, extra or reordered link
    // fails the case, and the source text labels the failure.
    for (const Case& c : cases) {
        QStringList found;
        for (const FoundLink& link : findLinks(QString::fromUtf8(c.text)))
            found << link.href;
        QStringList expected;
        for (const char* href : c.hrefs)
            expected << QString::fromUtf8(href);
        EXPECT_EQ(found, expected) << c.text;
    }
    // passesHostTest is a separate check on one found link: an e-mail link passes, while a bare
    // numeric host is found but fails it. singleLinkIn gives no result when the text is not
    // exactly one address, as with an unclosed parenthesis in front.
    EXPECT_TRUE(passesHostTest(*singleLinkIn(QStringLiteral("mailto:a@b.org"))));
    EXPECT_FALSE(passesHostTest(*singleLinkIn(QStringLiteral("10.0.0.1"))));
    EXPECT_FALSE(singleLinkIn(QStringLiteral("(example.com")));
}

} // namespace
} // namespace zorel::editor::commands::test
