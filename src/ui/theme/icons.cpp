/*
 * Loads SVG icons from Qt resources and paints them in a chosen colour. Source bytes are read once
 * per name and kept. Each rendered pixmap is cached under its name, colour, size and pixel ratio,
 * so repeated paints of the same icon reuse one pixmap. paintIcon only picks the size and
 * position; iconPixmap does the loading and the rendering.
 */
#include "ui/theme/icons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace zorel::ui::theme {

namespace {

QByteArray iconSource(const QString& name) {
    static QHash<QString, QByteArray> sources;
    auto found = sources.find(name);
    if (found == sources.end()) {
        QFile file(QStringLiteral(":/zorel/theme/icons/%1.svg").arg(name));
        // A name with no resource is stored as an empty array and is not looked up again.
        found = sources.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return found.value();
}

} // namespace

QPixmap iconPixmap(const QString& name, const QColor& color, int sizePx, qreal devicePixelRatio) {
    // Rendered pixmaps are cached by everything that changes their pixels.
    static QHash<QString, QPixmap> cache;
    // The key holds every input that changes the pixels, for example "star|#80aabbcc|12|2". Two
    // colours that differ only in alpha get separate entries.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(name, color.name(QColor::HexArgb))
                            .arg(sizePx)
                            .arg(devicePixelRatio);
    if (const auto cached = cache.constFind(key); cached != cache.cend())
        return cached.value();

    QByteArray svg = iconSource(name);
    // Only the RGB part goes into the SVG; alpha is applied below through the painter's opacity.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    // Device pixels are rounded up: 13 px at ratio 1.5 gives 20.
    const int pixels = qCeil(sizePx * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(color.alphaF());
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    // Setting the ratio makes the pixmap draw at sizePx logical pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, pixmap);
    return pixmap;
}

void paintIcon(QPainter& painter, const QString& name, const QColor& color, const QRectF& rect) {
    // The icon is a square fitting the smaller side, truncated to whole pixels and centred in the
    // rect.
    const int size = int(qMin(rect.width(), rect.height()));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = iconPixmap(name, color, size, ratio);
    const QPointF topLeft(rect.center().x() - size / 2.0, rect.center().y() - size / 2.0);
    painter.drawPixmap(topLeft, pixmap);
}

} // namespace zorel::ui::theme
