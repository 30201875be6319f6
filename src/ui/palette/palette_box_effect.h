/*
 * Holds the opacity and scale that the palette sets through setLook, and applies them whenever Qt
 * paints the box through this effect.
 */
#pragma once

#include <QGraphicsEffect>
#include <QPainter>

namespace zorel::ui::palette {

// Draws the palette box faded and scaled about its centre, for its opening and closing.
class PaletteBoxEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setLook(qreal opacity, qreal scale) {
        // Skips the repaint when neither value changed.
        if (opacity == m_opacity && scale == m_scale)
            return;
        m_opacity = opacity;
        m_scale = scale;
        update();
    }
    qreal opacity() const { return m_opacity; }
    qreal scale() const { return m_scale; }

protected:
    void draw(QPainter* painter) override {
        // At zero opacity nothing is drawn; at full opacity and scale 1 the source is drawn
        // directly, without an offscreen pixmap.
        if (m_opacity <= 0)
            return;
        if (m_opacity >= 1 && m_scale == 1) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        // Otherwise the box is rendered to a pixmap and drawn at the set opacity, scaled about the
        // pixmap's centre.
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        const QRectF bounds(offset, pixmap.deviceIndependentSize());
        painter->save();
        painter->setOpacity(m_opacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(bounds.center());
        painter->scale(m_scale, m_scale);
        painter->translate(-bounds.center());
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_opacity = 1;
    qreal m_scale = 1;
};

} // namespace zorel::ui::palette
