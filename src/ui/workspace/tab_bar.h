#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace zorel::ui {

class IconButton;
class TabItem;

// The row of open notes above the editor, scrolling sideways without a visible scroll bar,
// with the new-note button after the last tab.
class TabBar : public QWidget {
    Q_OBJECT
public:
    struct TabView {
        QString path;
        QString label;
    };

    explicit TabBar(QWidget* parent = nullptr);

    // Shows these tabs, in order, with the tab of `activePath` highlighted. Tabs that stay
    // keep their widgets.
    void showTabs(const QList<TabView>& tabs, const QString& activePath);
    QList<TabItem*> items() const { return m_items; }
    IconButton* newNoteButton() const { return m_newNote; }

signals:
    void tabActivated(const QString& path);
    void tabCloseRequested(const QString& path);
    void newNoteRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollToActive();

    QScrollArea* m_scroll;
    QWidget* m_strip;
    QHBoxLayout* m_row;
    IconButton* m_newNote;
    QList<TabItem*> m_items;
};

} // namespace zorel::ui
