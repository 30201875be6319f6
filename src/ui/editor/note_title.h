#pragma once

#include <QWidget>

namespace zorel::ui {

// The note's name above its document (`note-title`): large type that wraps, a 1 px line
// 1 rem under the text and 1.5 rem of space below the line. Not part of the document and
// not editable.
class NoteTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr int fontPx = 34;     // 2.4 rem
    static constexpr int lineGap = 14;    // 1 rem from the text to the line
    static constexpr int spaceBelow = 21; // 1.5 rem below the line

    explicit NoteTitle(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The height of the text wrapped to `width`, at a line height of 1.2.
    int textHeight(int width) const;

    QString m_text;
};

} // namespace zorel::ui
