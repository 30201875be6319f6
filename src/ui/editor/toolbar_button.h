#pragma once

#include "ui/common/color_transition.h"

#include <QAbstractButton>

namespace zorel::ui {

// One button of the formatting toolbar (`toolbar-btn`): a 28 px square with a 15 px outline
// icon, muted at rest, bright on a raised ground under the pointer, accent while its format
// is in force (`is-active`). It never takes the focus, so the document keeps its selection.
class ToolbarButton : public QAbstractButton {
    Q_OBJECT
public:
    ToolbarButton(const QString& iconName, const QString& hoverText, QWidget* parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    QString iconName() const { return m_iconName; }

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateColors();

    QString m_iconName;
    bool m_active = false;
    bool m_hovered = false;
    ColorTransition m_foreground;
    ColorTransition m_ground;
};

} // namespace zorel::ui
