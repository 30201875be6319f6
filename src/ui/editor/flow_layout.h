#pragma once

#include <QLayout>
#include <QList>

namespace zorel::ui {

// Lays its items out in a row, left to right, and goes on in a new row where the width runs
// out; its height follows from its width.
class FlowLayout : public QLayout {
public:
    FlowLayout(QWidget* parent, int spacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    enum class Placing { Measure, Place };
    int layOut(const QRect& rect, Placing placing) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
};

} // namespace zorel::ui
