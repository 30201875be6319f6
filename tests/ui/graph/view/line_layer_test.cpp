#include "ui/graph/line_layer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using zorel::ui::graph::LineLayer;

namespace {

constexpr double width = 1.5;

QImage blackImage(QSize size = {200, 150}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QImage linesOverBlack(std::span<const QLineF> lines, QColor colour, double lineWidth,
                      QSize size = {200, 150}) {
    LineLayer layer;
    layer.begin(size, colour, lineWidth);
    layer.draw(lines);
    QImage image(size, QImage::Format_RGB32);
    layer.paint(image, Qt::black);
    return image;
}

// The ink an opaque white line leaves: the sum of every pixel's coverage.
double ink(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qRed(image.pixel(x, y)) / 255.0;
    return sum;
}

double inkOf(QLineF line) {
    return ink(linesOverBlack(std::span(&line, 1), Qt::white, width));
}

} // namespace

// A stroke covers its length times its width, plus a half disc at each end inside the image,
// whichever way it runs, and when its ends lie far outside the image.
TEST(LineLayerTest, CoversLengthTimesWidthInAnyDirection) {
    const double caps = std::numbers::pi * (width / 2) * (width / 2);
    struct Case {
        QLineF line;
        double lengthInside;
        int endsInside;
    };
    const Case cases[] = {
        {{20.5, 30.5, 180.5, 30.5}, 160, 2},              // horizontal
        {{40.25, 10, 40.25, 140}, 130, 2},                // vertical, between pixel centres
        {{10, 10, 140, 140}, 130 * std::sqrt(2.0), 2},    // diagonal through two bands
        {{10, 100, 190, 40}, std::hypot(180.0, 60.0), 2}, // shallow, rising
        {{100, 5, 130, 145}, std::hypot(30.0, 140.0), 2}, // steep
        {{-1e9, 75.5, 1e9, 75.5}, 200, 0},                // far beyond both sides
        {{100.5, -1e6, 100.5, 75}, 75, 1},                // from far above into the image
    };
    for (const Case& c : cases) {
        const double expected = c.lengthInside * width + c.endsInside * caps / 2;
        EXPECT_NEAR(inkOf(c.line), expected, expected * 0.02)
            << c.line.p1().x() << "," << c.line.p1().y();
    }
}

TEST(LineLayerTest, DrawsNothingForLinesOutsideOrNotANumber) {
    const double nan = std::nan("");
    for (QLineF line : {QLineF(-50, -50, -10, -20), QLineF(0, 160, 300, 400),
                        QLineF(nan, 10, 50, 50), QLineF(10, 10, 50, nan)}) {
        EXPECT_EQ(inkOf(line), 0);
    }
}

// Each line blends over what the earlier ones left, and an opaque image stays opaque.
TEST(LineLayerTest, BlendsTranslucentLinesInOrder) {
    const QColor colour(124, 109, 255, 64);
    const QLineF line(0, 10.5, 20, 10.5);
    const QLineF lines[] = {line, line, line};
    const QImage image = linesOverBlack(std::span(lines, 3), colour, 1, {20, 20});
    const QRgb once = linesOverBlack(std::span(lines, 1), colour, 1, {20, 20}).pixel(5, 10);
    const QRgb thrice = image.pixel(5, 10);

    const auto over = [&](double below, int channel, int times) {
        for (int i = 0; i < times; ++i)
            below = channel * colour.alphaF() + below * (1 - colour.alphaF());
        return below;
    };
    EXPECT_NEAR(qBlue(once), over(0, 255, 1), 1.5);
    EXPECT_NEAR(qBlue(thrice), over(0, 255, 3), 2.5);
    EXPECT_NEAR(qRed(thrice), over(0, 124, 3), 2.5);
    EXPECT_EQ(qAlpha(thrice), 255);
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));
}

// Over a transparent background the lines keep their own translucency.
TEST(LineLayerTest, PaintsOverATransparentBackground) {
    const QColor colour(124, 109, 255, 64);
    LineLayer layer;
    layer.begin({20, 20}, colour, 1);
    layer.draw(QLineF(0, 10.5, 20, 10.5));
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    layer.paint(image, Qt::transparent);
    const QRgb expected = qPremultiply(colour.rgba());
    const QRgb onLine = image.pixel(5, 10);
    EXPECT_NEAR(qAlpha(onLine), qAlpha(expected), 1);
    EXPECT_NEAR(qBlue(onLine), qBlue(expected), 1);
    EXPECT_NEAR(qRed(onLine), qRed(expected), 1);
    EXPECT_EQ(image.pixel(5, 2), 0u);
}

// Against QPainter's own antialiased strokes with round ends, over many random lines that
// cross each other: the same pixels, within a small difference of shade.
TEST(LineLayerTest, MatchesQPainterStrokes) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-20, 340), y(-20, 260);
    std::vector<QLineF> lines;
    for (int i = 0; i < 60; ++i)
        lines.emplace_back(x(random), y(random), x(random), y(random));
    const QColor colour(255, 255, 255, 40);

    const QImage ours = linesOverBlack(lines, colour, width, {320, 240});

    QImage reference = blackImage({320, 240});
    QPainter painter(&reference);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    for (const QLineF& line : lines)
        painter.drawLine(line);
    painter.end();

    double total = 0;
    int largest = 0;
    for (int py = 0; py < ours.height(); ++py) {
        for (int px = 0; px < ours.width(); ++px) {
            const int difference =
                std::abs(qRed(ours.pixel(px, py)) - qRed(reference.pixel(px, py)));
            total += difference;
            largest = std::max(largest, difference);
        }
    }
    EXPECT_LT(total / (ours.width() * ours.height()), 0.5);
    EXPECT_LE(largest, 24);
    EXPECT_NEAR(ink(ours), ink(reference), ink(reference) * 0.03);
}
