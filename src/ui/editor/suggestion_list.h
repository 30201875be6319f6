#pragma once

#include <QStringList>
#include <QWidget>

namespace zorel::ui {

// The list of note names a wiki-link suggestion offers (`suggestion-list`): one row
// (`suggestion-item`) per note with a page icon and the name, the highlighted one
// `is-selected`. A press on a row chooses it; the list never takes the focus.
class SuggestionList : public QWidget {
    Q_OBJECT
public:
    explicit SuggestionList(QWidget* parent = nullptr);

    void setNames(const QStringList& names);
    QStringList names() const { return m_names; }
    void setHighlighted(int row);
    int highlighted() const { return m_highlighted; }
    // Where a row is drawn, in the list's coordinates.
    QRect rowRect(int row) const;

    QSize sizeHint() const override;

signals:
    void rowChosen(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int rowAt(QPoint point) const;
    int rowHeight() const;
    QFont rowFont() const;

    QStringList m_names;
    int m_highlighted = 0;
    int m_hovered = -1;
};

} // namespace zorel::ui
