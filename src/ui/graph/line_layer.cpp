#include "ui/graph/line_layer.h"

#include <algorithm>
#include <cmath>

namespace zorel::ui::graph {

namespace {

// Cuts the segment to the part inside `r` (Liang–Barsky); false when none of it is.
bool clipToRect(QPointF& a, QPointF& b, const QRectF& r) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double enter = 0;
    double leave = 1;
    const auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!edge(-dx, a.x() - r.left()) || !edge(dx, r.right() - a.x()) ||
        !edge(-dy, a.y() - r.top()) || !edge(dy, r.bottom() - a.y())) {
        return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx, dy) * enter;
    b = start + QPointF(dx, dy) * leave;
    return true;
}

// Whole parts of coordinates that clipping keeps above -16, without the cost of std::floor
// and std::ceil on every column.
int floorNear(double x) {
    return int(x + 16) - 16;
}
int ceilNear(double x) {
    const int whole = floorNear(x);
    return whole < x ? whole + 1 : whole;
}

// `a` × `b` / 255, rounded, for bytes.
std::uint32_t multiplyBytes(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t product = a * b + 128;
    return (product + (product >> 8)) >> 8;
}

} // namespace

void LineLayer::begin(QSize size, QColor colour, double width) {
    m_size = size;
    m_showing.assign(std::size_t(std::max(0, size.width()) * std::max(0, size.height())), 255);
    m_halfWidth = width / 2;
    m_colour = colour;
    for (std::uint32_t coverage = 0; coverage < m_through.size(); ++coverage)
        m_through[coverage] =
            std::uint8_t(255 - multiplyBytes(std::uint32_t(colour.alpha()), coverage));
}

inline void LineLayer::cover(std::uint8_t* pixel, double coverage) const {
    if (coverage <= 0)
        return;
    const std::uint8_t through = m_through[std::size_t(std::min(coverage, 1.0) * 255 + 0.5)];
    *pixel = std::uint8_t(multiplyBytes(*pixel, through));
}

void LineLayer::draw(QLineF line) {
    // Coverage ends half a pixel beyond the stroke's edge.
    const double reach = m_halfWidth + 0.5;
    const int width = m_size.width(), height = m_size.height();
    QPointF a = line.p1();
    QPointF b = line.p2();
    const QRectF area(-reach - 1, -reach - 1, width + 2 * reach + 2, height + 2 * reach + 2);
    if (m_showing.empty() || !std::isfinite(a.x() + a.y() + b.x() + b.y()) ||
        !clipToRect(a, b, area)) {
        return;
    }

    // Walk along the axis the line runs more along, one pixel column (or row) at a time,
    // and cover the few pixels across it that lie within reach.
    const bool steep = std::abs(b.y() - a.y()) > std::abs(b.x() - a.x());
    const auto along = [steep](QPointF p) { return steep ? p.y() : p.x(); };
    const auto across = [steep](QPointF p) { return steep ? p.x() : p.y(); };
    const int alongLast = (steep ? height : width) - 1;
    const int acrossLast = (steep ? width : height) - 1;
    const qsizetype alongStep = steep ? width : 1;
    const qsizetype acrossStep = steep ? 1 : width;

    const double a0 = along(a), a1 = along(b), c0 = across(a);
    const double dAlong = a1 - a0, dAcross = across(b) - c0;
    const double lengthSquared = dAlong * dAlong + dAcross * dAcross;
    const double length = std::sqrt(lengthSquared);
    const double slope = dAlong != 0 ? dAcross / dAlong : 0;
    // How far across the axis the covered pixels spread from the line's centre.
    const double spread = dAlong != 0 ? reach * length / std::abs(dAlong) : reach;
    // Beside the segment, a pixel's distance from the line is its offset across the axis
    // times this; only past the ends does the distance to an end point take over.
    const double acrossToDistance = length > 0 ? std::abs(dAlong) / length : 1;
    // Farther than this from both ends along the axis, a column lies wholly beside the segment.
    const double endMargin = (spread + 1) / 2;
    const double low = std::min(a0, a1), high = std::max(a0, a1);

    const int first = std::max(0, int(std::floor(low - reach)));
    const int last = std::min(alongLast, int(std::floor(high + reach)));
    for (int i = first; i <= last; ++i) {
        const double centreAlong = i + 0.5;
        const double lineAcross = c0 + (std::clamp(centreAlong, low, high) - a0) * slope;
        const int from = std::max(0, ceilNear(lineAcross - spread - 0.5));
        const int to = std::min(acrossLast, floorNear(lineAcross + spread - 0.5));
        std::uint8_t* pixel = m_showing.data() + i * alongStep + from * acrossStep;
        if (centreAlong - low >= endMargin && high - centreAlong >= endMargin) {
            double offset = (from + 0.5 - lineAcross) * acrossToDistance;
            for (int j = from; j <= to; ++j, pixel += acrossStep, offset += acrossToDistance)
                cover(pixel, reach - std::abs(offset));
            continue;
        }
        for (int j = from; j <= to; ++j, pixel += acrossStep) {
            const double centreAcross = j + 0.5;
            double t = 0;
            if (lengthSquared > 0) {
                t = ((centreAlong - a0) * dAlong + (centreAcross - c0) * dAcross) / lengthSquared;
                t = std::clamp(t, 0.0, 1.0);
            }
            const double offAlong = a0 + t * dAlong - centreAlong;
            const double offAcross = c0 + t * dAcross - centreAcross;
            cover(pixel, reach - std::sqrt(offAlong * offAlong + offAcross * offAcross));
        }
    }
}

void LineLayer::paint(QImage& image, QColor background) const {
    Q_ASSERT(image.size() == m_size);
    Q_ASSERT(image.format() == QImage::Format_RGB32 ||
             image.format() == QImage::Format_ARGB32_Premultiplied);
    // Drawn one over another, lines of one colour leave the colour where none of the
    // background shows and the background where all of it does; in between, a mix. So each
    // of the 256 levels gives one pixel value.
    const QRgb line = qPremultiply(m_colour.rgb());
    const QRgb below = qPremultiply(background.rgba());
    std::array<QRgb, 256> shade;
    for (std::uint32_t showing = 0; showing < shade.size(); ++showing) {
        const auto mix = [&](int ofLine, int ofBelow) {
            return int(multiplyBytes(std::uint32_t(ofLine), 255 - showing) +
                       multiplyBytes(std::uint32_t(ofBelow), showing));
        };
        shade[showing] = qRgba(mix(qRed(line), qRed(below)), mix(qGreen(line), qGreen(below)),
                               mix(qBlue(line), qBlue(below)), mix(255, qAlpha(below)));
    }
    if (image.format() == QImage::Format_RGB32)
        for (QRgb& value : shade)
            value |= 0xff000000u;
    const std::uint8_t* showing = m_showing.data();
    for (int y = 0; y < m_size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < m_size.width(); ++x)
            row[x] = shade[*showing++];
    }
}

} // namespace zorel::ui::graph
