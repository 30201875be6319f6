#pragma once

#include "ui/common/color_transition.h"
#include "ui/common/transition.h"

#include <QAbstractButton>

namespace zorel::ui {

// A square button that shows one outline icon: muted at rest, bright on a raised ground
// under the pointer, accent on a dim accent ground while its view is active. Colours ease
// over `transitionMs` (150 ms for the dock). Its title shows in a hover label beside it.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString& iconName, const QString& title, int sidePx, int iconPx,
               QWidget* parent = nullptr, int transitionMs = 150);

    void setIconName(const QString& iconName);
    QString iconName() const { return m_iconName; }
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Buttons without a hover label (a bare close button) pass an empty title.
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    // Resting icon colour, for buttons that rest in another tone than the muted one.
    void setRestingColor(const QColor& color);

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateColors(Transition transition);

    QString m_iconName;
    QString m_title;
    int m_side;
    int m_iconPx;
    bool m_active = false;
    bool m_hovered = false;
    QColor m_resting;
    ColorTransition m_foreground;
    ColorTransition m_ground;
};

} // namespace zorel::ui
