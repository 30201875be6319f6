#pragma once

#include "ui/editor/popover_placement.h"

#include <QColor>
#include <QMargins>
#include <QWidget>

namespace zorel::ui {

// A small box that floats over the window next to a text range, with an arrow pointing at
// it: the wiki-link preview and the suggestion list. A child of the top-level window, so
// that it stands above the sidebar and the editor alike; it never takes the focus.
class Popover : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor ground;
        QColor border; // invalid: none
        int radius = 4;
        QColor arrowAbove; // the arrow while the box stands above its anchor
        QColor arrowBelow; // ... and below it
        QColor shadow;     // invalid: none
        int shadowBlur = 0;
        int shadowOffsetY = 0;
        QMargins padding; // between the box's edge and its content
        int maxWidth = 350;
    };
    struct Placing {
        PopoverSide preferred;
        PopoverAlign align;
        int distance;
    };
    static constexpr int arrowSize = 8;

    Popover(const Look& look, const Placing& placing, QWidget* window);

    // Puts the box next to `anchor` (window coordinates), as large as the content needs
    // within the widest the popover may be, and shows it.
    void showAt(const QRect& anchor);
    PopoverSide side() const { return m_side; }
    // The box without its arrow and shadow, in window coordinates.
    QRect boxGeometry() const;
    int maxBoxWidth() const;

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    // The size of the content for a box at most `maxContentWidth` wide.
    virtual QSize contentSize(int maxContentWidth) const = 0;
    virtual void paintContent(QPainter& painter, const QRect& contentRect);
    // Where the content goes, in the widget's coordinates.
    QRect contentRect() const;
    void paintEvent(QPaintEvent* event) override;

private:
    QMargins outerMargins() const;
    void paintArrow(QPainter& painter, const QRectF& box);

    Look m_look;
    Placing m_placing;
    PopoverSide m_side;
    int m_arrowX = 0;
    QSize m_boxSize;
    qreal m_opacity = 1;
};

} // namespace zorel::ui
