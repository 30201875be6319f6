/*
 * Turns an image block's source into a QImage and keeps it. ImageCache::image looks the source up
 * first, then decodes a data address with decodeDataAddress, rendering SVG through renderSvg and
 * handing other media types to QImage's own readers. Every outcome, a null image included, is
 * stored under the source string, so a bad address is decoded only once.
 */
#include "editor/view/image_cache.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>

namespace zorel::editor::view {

namespace {

// SVG pictures are drawn at twice their size, so they stay sharp on dense screens.
constexpr double svgScale = 2;
// Caps each side of the bitmap at 4096 pixels, so a huge declared size cannot ask for an unbounded
// image.
constexpr int maxSvgSide = 4096;

QImage renderSvg(const QByteArray& bytes) {
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return {};
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = QSizeF(300, 150);
    const QSize pixels = (size * svgScale).toSize().boundedTo(QSize(maxSvgSide, maxSvgSide));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // Pixels over display units: a 300-unit-wide picture drawn 600 pixels wide gets a ratio of 2,
    // so displaySize reports 300 again.
    image.setDevicePixelRatio(double(pixels.width()) / size.width());
    return image;
}

} // namespace

bool decodeDataAddress(const QString& src, QString* mediaType, QByteArray* bytes) {
    if (!src.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return false;
    const qsizetype comma = src.indexOf(u',');
    if (comma < 0)
        return false;
    // The text between "data:" and the first comma, such as "image/png;base64"; the media type is
    // its first semicolon-separated piece, lower-cased.
    const QString header = src.mid(5, comma - 5);
    const bool base64 = header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
    *mediaType = header.section(u';', 0, 0).trimmed().toLower();
    const QByteArray payload = src.mid(comma + 1).toLatin1();
    *bytes = base64 ? QByteArray::fromBase64(payload) : QByteArray::fromPercentEncoding(payload);
    return true;
}

QImage ImageCache::image(const QString& src) {
    if (auto found = m_images.constFind(src); found != m_images.constEnd())
        return *found;
    QImage image;
    QString mediaType;
    QByteArray bytes;
    if (decodeDataAddress(src, &mediaType, &bytes)) {
        if (mediaType == QLatin1String("image/svg+xml"))
            image = renderSvg(bytes);
        else
            image.loadFromData(bytes);
    }
    m_images.insert(src, image);
    return image;
}

} // namespace zorel::editor::view
