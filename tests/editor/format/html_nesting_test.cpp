// HTML nested deeper than a bound reaches the HTML parser without its deepest elements'
// tags; everything else reaches it unchanged.
#include "editor/format/detail/html_nesting.h"
#include "editor/format/html_reader.h"

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

TEST(HtmlNesting, LeavesHtmlWithinTheDepthAsItIs) {
    const QByteArray withinDepth[] = {
        "<div><p>a<p>b<ul><li>c<li>d</ul></div>",
        // Elements that do not stay open, however many.
        QByteArray("<p>x").repeated(5000) + QByteArray("<li>y<br><img src=a>").repeated(5000),
        // Closed elements, however many in a row.
        QByteArray("<div><em>z</em></div>").repeated(5000),
        // Tags inside comments, scripts and quoted attribute values are not tags.
        "<!--" + QByteArray("<div>").repeated(50) + "--><script>" +
            QByteArray("<div>").repeated(50) + "</script><a title=\"" +
            QByteArray("<div>").repeated(50) + "\">t</a>",
        "a < b and <3 and </ end",
        // A quote inside an unquoted value starts nothing: the tags after it still count.
        "<a title=it's>x</a>" + QByteArray("<div>").repeated(10),
    };
    for (const QByteArray& html : withinDepth)
        EXPECT_EQ(withBoundedNesting(html, 10), html) << html.left(60).toStdString();
}

TEST(HtmlNesting, LeavesOutTheElementsPastTheDepth) {
    const QByteArray html = QByteArray("<div>").repeated(5) + "x<br>" +
                            QByteArray("</div>").repeated(5) +
                            QByteArray("<u class=\"a>b\">").repeated(4) + "y";
    EXPECT_EQ(withBoundedNesting("<a title=it's>" + QByteArray("<b>").repeated(3), 2),
              "<a title=it's><b>");
    EXPECT_EQ(withBoundedNesting(html, 3), QByteArray("<div>").repeated(3) + "x<br>" +
                                               QByteArray("</div>").repeated(3) +
                                               QByteArray("<u class=\"a>b\">").repeated(3) + "y");
}

TEST(HtmlNesting, DeeplyNestedHtmlReadsAsItsText) {
    // Quadratic for the HTML parser without the bound: minutes instead of a moment.
    const Node doc = documentFromHtml(QByteArray("<u>").repeated(100000) + "end");
    ASSERT_EQ(doc.childCount(), 1);
    EXPECT_EQ(doc.textContent(), QStringLiteral("end"));
    EXPECT_EQ(doc.firstChild().firstChild().marks().size(), 1) << "underlined";
}

} // namespace
} // namespace zorel::editor::format
