/*
 * Checks the theme: the style sheet built from named tokens, single token lookup, installing the
 * bundled font, style classes and states that restyle a widget, and every bundled icon drawn in a
 * requested colour.
 */
#include "support/qt_printers.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zorel::ui::theme;

TEST(Theme, StyleSheetHasEveryTokenReplaced) {
    const QString sheet = styleSheet();
    ASSERT_FALSE(sheet.isEmpty());
    // An @ followed by a lower-case letter is a token name left unreplaced; the failure message
    // prints the first such match.
    const QRegularExpression leftover(QStringLiteral("@[a-z]"));
    EXPECT_FALSE(leftover.match(sheet).hasMatch()) << leftover.match(sheet).captured().toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("#7c6dff")));
}

TEST(Theme, TokensByName) {
    EXPECT_EQ(tokenValue(u"bg-0"), "#161616");
    EXPECT_EQ(tokenValue(u"accent-dim"), "rgba(124, 109, 255, 12%)");
    EXPECT_EQ(tokenValue(u"sidebar-w"), "260px");
    // An unknown name gives an empty string rather than failing.
    EXPECT_EQ(tokenValue(u"no-such-token"), "");
    // 12% of 255 is 30.6, which the colour constant holds as alpha 31.
    EXPECT_EQ(color::accentDim.alpha(), 31);
}

TEST(Theme, BundledInterBecomesTheApplicationFont) {
    install(*qApp);
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Inter")));
    EXPECT_EQ(QApplication::font().families().first(), "Inter");
    EXPECT_EQ(QApplication::font().pixelSize(), 14);
}

TEST(Theme, StatesAndClassesReachTheStyleSheet) {
    install(*qApp);
    QLabel status(QStringLiteral("Saved"));
    setStyleClass(&status, {QStringLiteral("save-status")});
    status.ensurePolished();
    EXPECT_EQ(status.palette().color(QPalette::WindowText), color::tx3);
    // No second ensurePolished follows, so the test expects setState itself to make the sheet
    // apply again.
    setState(&status, "saving", true);
    EXPECT_EQ(status.palette().color(QPalette::WindowText), color::accent);
}

TEST(Icons, EveryIconDrawsInTheAskedColour) {
    QDirIterator icons(QStringLiteral(":/zorel/theme/icons"));
    int count = 0;
    while (icons.hasNext()) {
        const QString name = QFileInfo(icons.next()).baseName();
        // A 24-pixel icon at device pixel ratio 2.0 is 48 pixels wide, as asserted next.
        const QImage image = iconPixmap(name, color::gold, 24, 2.0).toImage();
        ASSERT_EQ(image.width(), 48) << name.toStdString();
        bool drawnInGold = false;
        for (int y = 0; y < image.height() && !drawnInGold; ++y)
            for (int x = 0; x < image.width() && !drawnInGold; ++x)
                drawnInGold = image.pixelColor(x, y).alpha() == 255 &&
                              image.pixelColor(x, y).rgb() == color::gold.rgb();
        EXPECT_TRUE(drawnInGold) << name.toStdString();
        ++count;
    }
    // The count makes an empty or missing icon folder fail instead of passing with no icon
    // checked.
    EXPECT_GE(count, 19);
}
