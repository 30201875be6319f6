#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPainter;

namespace zorel::ui {

// A shadow `blur` px soft around a rounded box: stacked rounded rectangles whose opacity
// falls off towards the edge.
void paintSoftShadow(QPainter& painter, const QRectF& box, const QColor& color, int blur,
                     int radius);

// A soft shadow under a floating box that takes the pointer (the colour popup, the
// suggestion list): a sibling just beneath it that follows its place and visibility and lets
// the pointer pass, so that the shadow never catches a click meant for what lies under it.
class FloatingShadow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor color;
        int blur;
        int offsetY;
        int radius; // the box's corner
    };
    // Follows `box` within its parent; goes with it.
    FloatingShadow(QWidget* box, const Look& look);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> m_box;
    Look m_look;
};

} // namespace zorel::ui
