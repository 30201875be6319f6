#pragma once

#include "store/vault_state.h"

#include <QWidget>

namespace zorel::ui {

class IconButton;

// The column of icon buttons at the window's left edge: Editor, Graph, Search and Toggle
// Sidebar at the top, Settings at the bottom.
class IconDock : public QWidget {
    Q_OBJECT
public:
    explicit IconDock(QWidget* parent = nullptr);

    // Highlights the button of the shown view.
    void showViewMode(store::ViewMode mode);
    // Points the sidebar button at hiding the sidebar while it is open, at showing it else.
    void showSidebarOpen(bool open);

    IconButton* editorButton() const { return m_editor; }
    IconButton* graphButton() const { return m_graph; }
    IconButton* searchButton() const { return m_search; }
    IconButton* sidebarButton() const { return m_sidebar; }
    IconButton* settingsButton() const { return m_settings; }

signals:
    void editorClicked();
    void graphClicked();
    void searchClicked();
    void sidebarToggleClicked();
    void settingsClicked();

private:
    IconButton* m_editor;
    IconButton* m_graph;
    IconButton* m_search;
    IconButton* m_sidebar;
    IconButton* m_settings;
};

} // namespace zorel::ui
