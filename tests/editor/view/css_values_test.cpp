/*
 * Checks how the colour and font-size strings that notes store are read. Colours come as hex,
 * names, rgb and rgba with their alpha; font sizes come in several units against a base size.
 * Strings that make no sense give no value.
 */
#include "editor/view/css_values.h"

#include <gtest/gtest.h>

namespace zorel::editor::view {
namespace {

TEST(CssValuesTest, ReadsTheColoursNotesStore) {
    EXPECT_EQ(cssColor(QStringLiteral("#a78bfa")), QColor(0xa7, 0x8b, 0xfa));
    EXPECT_EQ(cssColor(QStringLiteral(" #fff ")), QColor(255, 255, 255));
    EXPECT_EQ(cssColor(QStringLiteral("red")), QColor(255, 0, 0));
    EXPECT_EQ(cssColor(QStringLiteral("rgb(1, 2, 3)")), QColor(1, 2, 3));
    // An alpha of 0.5 becomes 128, half of 255 rounded.
    EXPECT_EQ(cssColor(QStringLiteral("rgba(255,0,0,0.5)"))->alpha(), 128);
    EXPECT_EQ(cssColor(QStringLiteral("#ff000080"))->alpha(), 128);
    EXPECT_EQ(cssColor(QStringLiteral("#ff000080"))->red(), 255);
    for (const char* wrong : {"", "#12", "nocolour", "rgb(1,2)", "url(x)"})
        EXPECT_FALSE(cssColor(QString::fromLatin1(wrong))) << wrong;
}

TEST(CssValuesTest, ReadsFontSizesInPixels) {
    struct Case {
        const char* text;
        std::optional<double> px;
    };
    // With a base of 14, 2em and 150% scale it to 28 and 21. Zero, negative, 9000px and unknown
    // words give nothing.
    for (const Case& c :
         {Case{"18px", 18.0}, Case{"12pt", 16.0}, Case{"2em", 28.0}, Case{"1.5rem", 21.0},
          Case{"150%", 21.0}, Case{"large", 18.0}, Case{"big", std::nullopt},
          Case{"0px", std::nullopt}, Case{"9000px", std::nullopt}, Case{"-3px", std::nullopt}}) {
        EXPECT_EQ(cssFontSize(QString::fromLatin1(c.text), 14), c.px) << c.text;
    }
}

} // namespace
} // namespace zorel::editor::view
