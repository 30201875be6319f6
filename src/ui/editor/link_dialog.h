#pragma once

#include <QPixmap>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zorel::ui {

// The dialog that asks for a link (`modal-backdrop` over the whole window, `modal-box` in
// its middle): the address, pre-filled, and an optional display text. "Insert" confirms,
// "Cancel" or a press on the backdrop outside the box closes it; Enter and Escape mean
// nothing special here. Under it the window shows dimmed and blurred.
class LinkDialog : public QWidget {
    Q_OBJECT
public:
    explicit LinkDialog(QWidget* window);

    // Shows the dialog over the window with the address field holding `address`, or
    // "https://" when there is none; the address field takes the focus.
    void open(const QString& address);
    void close();

    QLineEdit* addressField() const { return m_address; }
    QLineEdit* textField() const { return m_text; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* insertButton() const { return m_insert; }
    QWidget* box() const { return m_box; }

signals:
    void confirmed(const QString& address, const QString& displayText);
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cover();
    void takeBackdrop();

    QWidget* m_box;
    QLineEdit* m_address;
    QLineEdit* m_text;
    QPushButton* m_cancel;
    QPushButton* m_insert;
    QPixmap m_backdrop; // the window under the dialog, blurred
};

} // namespace zorel::ui
