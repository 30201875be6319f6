#pragma once

#include "ui/common/color_transition.h"
#include "ui/common/transition.h"

#include <QWidget>

namespace zorel::ui {

class IconButton;

// One tab of the tab bar: a document icon, the label cut with an ellipsis, and a close
// button that shows while the tab is active or under the pointer.
class TabItem : public QWidget {
    Q_OBJECT
public:
    TabItem(const QString& path, const QString& label, QWidget* parent = nullptr);

    const QString& path() const { return m_path; }
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    void setActive(bool active);
    bool isActive() const { return m_active; }
    IconButton* closeButton() const { return m_close; }
    // The label as the tab shows it: whole while it fits, else cut with an ellipsis.
    QString shownLabel() const;

    // Wide enough for the whole label, from 100 to 200 px.
    QSize sizeHint() const override;

signals:
    void activated(const QString& path);
    void closeRequested(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void updateLook(Transition transition);
    int labelWidth() const;

    QString m_path;
    QString m_label;
    bool m_active = false;
    bool m_hovered = false;
    IconButton* m_close;
    ColorTransition m_ground;
    ColorTransition m_text;
};

} // namespace zorel::ui
