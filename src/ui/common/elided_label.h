#pragma once

#include <QLabel>
#include <QStringList>

namespace zorel::ui {

// A one-line label that never cuts its text mid-word without saying so: it shows the first
// of its forms that fits (the whole text, then shorter forms such as a title without its
// counts) and cuts the last form with an ellipsis, at the end or, for paths, in the middle.
// It asks the layout for the room of its whole text but accepts far less.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(Qt::TextElideMode mode = Qt::ElideRight, QWidget* parent = nullptr);
    ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent = nullptr);

    // The whole text; what shows is `text()`.
    void setFullText(const QString& text);
    QString fullText() const { return m_forms.value(0); }
    // The whole text first, then ever shorter forms to fall back on.
    void setForms(const QStringList& forms);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    int textRoom() const;

    QStringList m_forms;
    Qt::TextElideMode m_mode;
};

} // namespace zorel::ui
