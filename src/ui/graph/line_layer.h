#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QSize>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zorel::ui::graph {

// A layer of antialiased straight lines, all of one colour and width, laid over a plain
// background. A frame of a large graph holds tens of thousands of links; QPainter strokes
// each one through its general path machinery (and hands every batch of spans to its
// thread pool), which costs far more than the pixels themselves.
//
// Lines of one colour blend over each other in a way that only depends on how much of the
// background still shows through each pixel, so the layer keeps just that, one byte per
// pixel: a quarter of the memory a frame's pixels take, which the scattered writes of
// thousands of lines reach far faster. Painting the layer then writes each frame pixel once.
//
// A pixel's coverage is its centre's distance from the segment: full within half the
// width, fading to none over one pixel, so the ends are rounded. Coordinates are in pixels
// of the layer; lines may reach far outside it.
class LineLayer {
public:
    // Clears the layer to `size` pixels with no line on it; its memory is kept between frames.
    void begin(QSize size, QColor colour, double width);
    void draw(QLineF line);
    void draw(std::span<const QLineF> lines) {
        for (const QLineF& line : lines)
            draw(line);
    }
    // Fills `image` (of the layer's size, Format_RGB32 or Format_ARGB32_Premultiplied)
    // with `background` and the lines over it, as if each line had been drawn over the last.
    void paint(QImage& image, QColor background) const;

private:
    void cover(std::uint8_t* pixel, double coverage) const;

    QSize m_size;
    std::vector<std::uint8_t> m_showing; // per pixel, how much of the background shows, 0–255
    double m_halfWidth = 0;
    QColor m_colour;
    // For each coverage from 0 to 255, how much of what is below a line still shows.
    std::array<std::uint8_t, 256> m_through{};
};

} // namespace zorel::ui::graph
