#pragma once

#include <QComboBox>

namespace zorel::ui {

// The toolbar's font-size drop-down (`toolbar-select`): it keeps the value last chosen in
// it rather than following the selection. Drawn like the toolbar's buttons: no frame of its
// own, a raised ground under the pointer, an accent border while it has the focus.
class FontSizeSelect : public QComboBox {
    Q_OBJECT
public:
    explicit FontSizeSelect(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    // Another size was chosen.
    void sizeChosen(const QString& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
};

} // namespace zorel::ui
