#pragma once

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>

namespace zorel::editor::view {

// Decoded pictures of image blocks, by source address. Only data addresses are shown (the
// raster formats Qt reads, and SVG); the editor never fetches from the network or reads
// files for a picture, so any other address gives a null image.
class ImageCache {
public:
    QImage image(const QString& src);
    // The size the picture takes on screen before it is fitted to the column.
    static QSizeF displaySize(const QImage& image) { return image.deviceIndependentSize(); }

private:
    QHash<QString, QImage> m_images;
};

// The bytes and media type of a data address; false when it is not one.
bool decodeDataAddress(const QString& src, QString* mediaType, QByteArray* bytes);

} // namespace zorel::editor::view
