#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace zorel::ui {

class ColorSwatch;

// The colour popup of the formatting toolbar (`color-picker-popup`): the eight text colours
// as swatches in four columns, then the reset swatch. It hangs 4 px below the button that
// opened it, aligned to its left edge, and follows it when the toolbar moves. A press on a
// swatch chooses; neither takes the focus from the document.
class ColorPickerPopup : public QWidget {
    Q_OBJECT
public:
    // A child of `window`, hanging under `anchor`.
    ColorPickerPopup(QWidget* anchor, QWidget* window);

    void open();
    QList<ColorSwatch*> swatches() const { return m_swatches; }

signals:
    void colorChosen(const QString& color);
    void resetChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_anchor;
    QList<ColorSwatch*> m_swatches;
};

// One swatch: a small rounded square filled with its colour, or the transparent reset swatch
// with "✕". Grows to 110 % under the pointer.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Color, Reset };
    ColorSwatch(Kind kind, const QString& color, QWidget* parent);

    Kind kind() const { return m_kind; }
    QString color() const { return m_color; }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void growTo(qreal scale);

    Kind m_kind;
    QString m_color;
    qreal m_scale = 1;
    QVariantAnimation* m_grow;
};

} // namespace zorel::ui
