/*
 * Builds the text-colour popup and its swatches. The constructor lays out one swatch per palette
 * colour plus a trailing reset swatch in a fixed grid, sizes the popup to fit, and wires each
 * swatch's press to colorChosen or resetChosen. The popup stays hidden until open places it below
 * its anchor, and event filters on the anchor and the window place it again while it is visible.
 * Each swatch animates its own scale on hover and paints itself centred in a slightly larger
 * widget, so growing never clips.
 */
#include "ui/editor/color_picker_popup.h"

#include "ui/editor/floating_shadow.h"
#include "ui/editor/toolbar_controls.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace zorel::ui {

using namespace theme;

namespace {

constexpr int columns = 4;
constexpr int swatchSide = 24;
constexpr int gap = 6;
constexpr int padding = 8;
constexpr int distance = 4; // below the button
// A swatch at 110 % is 26.4 px, which fits in the 28 px widget that 2 px on each side gives.
constexpr int growRoom = 2; // around each swatch, for its 110 % under the pointer
constexpr int growMs = 100;

} // namespace

ColorPickerPopup::ColorPickerPopup(QWidget* anchor, QWidget* window)
    : QWidget(window), m_anchor(anchor) {
    setObjectName(QStringLiteral("color-picker-popup"));
    setStyleClass(this, {QStringLiteral("color-picker-popup")});
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);

    QStringList colors = textColorPalette();
    // The loop runs one past the palette: the extra index becomes the reset swatch, so it always
    // takes the grid cell after the last colour.
    for (int i = 0; i <= colors.size(); ++i) {
        const bool reset = i == colors.size();
        auto* swatch = new ColorSwatch(reset ? ColorSwatch::Kind::Reset : ColorSwatch::Kind::Color,
                                       reset ? QString() : colors[i], this);
        const int row = i / columns;
        const int column = i % columns;
        // Each widget is shifted up and left by growRoom and made larger by twice that, so the 24
        // px square stays on the grid while its grown size still fits; e.g. index 5 is row 1,
        // column 1, placed at (8+30−2, 8+30−2) = (36, 36) and sized 28×28.
        swatch->setGeometry(padding + column * (swatchSide + gap) - growRoom,
                            padding + row * (swatchSide + gap) - growRoom,
                            swatchSide + 2 * growRoom, swatchSide + 2 * growRoom);
        connect(swatch, &ColorSwatch::pressed, this, [this, swatch] {
            if (swatch->kind() == ColorSwatch::Kind::Reset)
                emit resetChosen();
            else
                emit colorChosen(swatch->color());
        });
        m_swatches.append(swatch);
    }
    // This is the ceiling of the swatch count, reset included, over the columns; with eight
    // colours that is (8+1+3)/4 = 3 rows, giving a popup of 130×100 px.
    const int rows = (int(colors.size()) + 1 + columns - 1) / columns;
    setFixedSize(2 * padding + columns * swatchSide + (columns - 1) * gap,
                 2 * padding + rows * swatchSide + (rows - 1) * gap);
    new FloatingShadow(this, {QColor(0, 0, 0, 0x80), 24, 8, size::radiusMd});

    // Watching both lets place run again whenever either of them moves or resizes.
    anchor->installEventFilter(this);
    window->installEventFilter(this);
    hide();
}

void ColorPickerPopup::open() {
    place();
    show();
    raise();
}

void ColorPickerPopup::place() {
    // The anchor is a guarded pointer, so it reads null once deleted; mapTo also needs the parent
    // to be an ancestor of the anchor.
    if (!m_anchor || !parentWidget())
        return;
    const QPoint below = m_anchor->mapTo(parentWidget(), QPoint(0, m_anchor->height() + distance));
    move(below);
}

bool ColorPickerPopup::eventFilter(QObject* watched, QEvent* event) {
    // This only repositions the popup; the base call still decides the result, so the watched
    // widgets keep receiving their events.
    if (isVisible() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QWidget::eventFilter(watched, event);
}

void ColorPickerPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color::borderLight, 1));
    painter.setBrush(color::bg2);
    // The rectangle is inset by half a pixel so the 1 px border falls inside the widget instead of
    // being half clipped at its edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), size::radiusMd,
                            size::radiusMd);
}

ColorSwatch::ColorSwatch(Kind kind, const QString& color, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_color(color), m_grow(new QVariantAnimation(this)) {
    setStyleClass(this, kind == Kind::Reset ? QStringList{QStringLiteral("color-swatch"),
                                                          QStringLiteral("color-swatch-reset")}
                                            : QStringList{QStringLiteral("color-swatch")});
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(kind == Kind::Reset ? QString() : color);
    setAccessibleName(kind == Kind::Reset ? QStringLiteral("Reset color") : color);
    m_grow->setDuration(growMs);
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scale = value.toReal();
        update();
    });
}

void ColorSwatch::growTo(qreal scale) {
    m_grow->stop();
    // Starting from the current scale means a reversal midway shrinks from where the growth
    // stopped instead of jumping.
    m_grow->setStartValue(m_scale);
    m_grow->setEndValue(scale);
    m_grow->start();
}

void ColorSwatch::enterEvent(QEnterEvent*) {
    growTo(1.1);
}

void ColorSwatch::leaveEvent(QEvent*) {
    growTo(1.0);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    // The press is accepted whatever the button, so it stops here and does not reach the popup
    // behind.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = swatchSide * m_scale;
    // This centres the scaled square; at 1.1 it is 26.4 px inside the 28 px widget, offset by 0.8
    // px on each side.
    const QRectF box(QPointF(width() - side, height() - side) / 2, QSizeF(side, side));
    painter.setPen(QPen(color::borderLight, 1));
    painter.setBrush(m_kind == Kind::Reset ? QColor(Qt::transparent) : QColor(m_color));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (m_kind == Kind::Reset) {
        QFont font = this->font();
        font.setPixelSize(rem(0.8));
        painter.setFont(font);
        painter.setPen(color::tx2);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("✕"));
    }
}

} // namespace zorel::ui
