// Documents as HTML, and back: the form copied to the clipboard.
#include "editor/format/html_reader.h"
#include "editor/format/html_writer.h"

#include "editor/model/builder.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

using namespace test;

// The expected string fixes the exact output: `&` in text becomes `&amp;`, `<` in code becomes
// `&lt;`, and the span's color and fontSize come out as one style attribute in that order, with
// `font-size` as the name. A span with no attributes writes a bare `<span>`.
TEST(HtmlWriter, GivesEachTypeItsElement) {
    const Doc d =
        doc(h2("T"), p("a ", strong(em("b")), br(), u("a&b")), olFrom(3, li(p("x"))),
            ul(li(p("y"))), preLang("c", "if (a < b)"), hr(), img("i.png", "alt"),
            p(a("https://x.org", "l"), span({{"color", "#60a5fa"}, {"fontSize", "18px"}}, "c"),
              span({}, "n"), strike("s"), code("k")));
    // Both lists carry a `tight` class and a `data-tight` attribute, and the link gets fixed
    // target and rel attributes, so a change to any of these breaks this comparison.
    EXPECT_EQ(
        documentToHtml(d.node),
        QStringLiteral(
            "<h2>T</h2><p>a <strong><em>b</em></strong><br><u>a&amp;b</u></p>"
            "<ol start=\"3\" class=\"tight\" data-tight=\"true\"><li><p>x</p></li></ol>"
            "<ul class=\"tight\" data-tight=\"true\"><li><p>y</p></li></ul>"
            "<pre><code class=\"language-c\">if (a &lt; b)</code></pre><hr>"
            "<img src=\"i.png\" alt=\"alt\">"
            "<p><a href=\"https://x.org\" target=\"_blank\" rel=\"noopener noreferrer nofollow\">"
            "l</a><span style=\"color: #60a5fa; font-size: 18px\">c</span><span>n</span>"
            "<s>s</s><code>k</code></p>"));
}

// The round trip goes through documentToHtml and then documentFromHtml. A list nested in a list
// inside a quote, code with a line feed and leading spaces, and marks nested in several orders
// must all come back unchanged.
TEST(HtmlWriter, ReadsBackAsTheSameDocument) {
    const Doc d = doc(blockquote(p("q"), ul(li(p("a"), ul(li(p("b")))))), pre("x\n  y"),
                      p(em("i"), " ", strike(u("su")), span({{"color", "red"}}, strong("cb"))));
    EXPECT_EQ(documentFromHtml(documentToHtml(d.node)), d.node);
}

// Kept block source, inline source holding quoted HTML, and a code block's language together with
// its meta must all survive the HTML form as the same nodes.
TEST(HtmlWriter, KeptSourceAndFenceInfoCopyAndPasteBack) {
    const Doc d = doc(source("table", "\n| a |\n|---|"), p("x", inlineSource("<kbd a=\"1\">"), "y"),
                      block(NodeType::CodeBlock, {{"language", "py"}, {"meta", "t=1"}}, {"z"}));
    EXPECT_EQ(documentFromHtml(documentToHtml(d.node)), d.node);
}

} // namespace
} // namespace zorel::editor::format
