#include "support/qt_printers.h"
#include "ui/common/elided_label.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace zorel::ui;

namespace {

// A framed chip like the settings' values: red text on black inside a blue border.
constexpr const char* chipStyle = "QLabel { color: #ff0000; background: #000000;"
                                  " border: 1px solid #0000ff; padding: 4px 10px;"
                                  " font-size: 11px; }";

// How many pixels of the text show: red ones, as nothing else is red.
int textPixels(ElidedLabel& label, int width) {
    label.resize(width, label.sizeHint().height());
    const QImage image = label.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.red() > 0 && pixel.green() == 0 && pixel.blue() == 0;
        }
    }
    return count;
}

} // namespace

// At the width it asks for, a framed label shows all of its text: none of it is clipped
// by the frame, so more room shows nothing more.
TEST(ElidedLabel, AtItsSizeHintAFramedLabelShowsItsWholeText) {
    for (const char* text : {"Enabled", "Dark (Tarnelle)", "/tmp/vault/notes", "Wd"}) {
        ElidedLabel label(QString::fromUtf8(text), Qt::ElideRight);
        label.setStyleSheet(QString::fromLatin1(chipStyle));
        label.ensurePolished();
        const int hint = label.sizeHint().width();
        EXPECT_EQ(textPixels(label, hint), textPixels(label, hint + 40)) << text;
        label.resize(hint, label.height());
        EXPECT_EQ(label.text(), QString::fromUtf8(text));
        EXPECT_TRUE(label.toolTip().isEmpty());
    }
}

// With less room it falls back on its shorter forms, then cuts the last one with an
// ellipsis (a path in its middle) and keeps the whole text as its hover text.
TEST(ElidedLabel, ShortOfRoomItFallsBackAndCutsWithAnEllipsis) {
    ElidedLabel header(Qt::ElideRight);
    header.setForms({QStringLiteral("Knowledge Graph — 1 note, 1 connection"),
                     QStringLiteral("Knowledge Graph")});
    header.show();
    const QFontMetrics metrics(header.font());
    header.resize(metrics.horizontalAdvance(QStringLiteral("Knowledge Graph")) + 4, 20);
    EXPECT_EQ(header.text(), QStringLiteral("Knowledge Graph"));
    EXPECT_EQ(header.toolTip(), QStringLiteral("Knowledge Graph — 1 note, 1 connection"));
    header.resize(metrics.horizontalAdvance(QStringLiteral("Knowledge")), 20);
    EXPECT_TRUE(header.text().startsWith(QStringLiteral("Know"))) << header.text().toStdString();
    EXPECT_TRUE(header.text().endsWith(QStringLiteral("…"))) << header.text().toStdString();

    ElidedLabel path(QStringLiteral("/home/someone/Documents/Vault"), Qt::ElideMiddle);
    path.show();
    path.resize(QFontMetrics(path.font()).horizontalAdvance(QStringLiteral("/home/so…/Vault")) + 2,
                20);
    EXPECT_TRUE(path.text().startsWith(QStringLiteral("/ho"))) << path.text().toStdString();
    EXPECT_TRUE(path.text().endsWith(QStringLiteral("ault"))) << path.text().toStdString();
    EXPECT_TRUE(path.text().contains(QStringLiteral("…"))) << path.text().toStdString();
}
