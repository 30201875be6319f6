#pragma once

#include "store/state_container.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedWidget;
class QHBoxLayout;

namespace zorel::host {
class HostServices;
}
namespace zorel::store {
class VaultStore;
}

namespace zorel::ui::palette {
class CommandPalette;
}

namespace zorel::ui {

namespace graph {
class GraphRecordsCache;
class GraphView;
class LayoutWorker;
} // namespace graph

class EditorPane;
class EditorStoreLink;
class EmptyState;
class GlobalShortcuts;
class GraphPane;
class IconDock;
class SettingsWindow;
class TimerSource;
class Sidebar;
class TabBar;
class WelcomeScreen;

// The root view of the window: the icon dock, the sidebar and the main area (welcome
// screen, editor column or graph pane), the settings window over them, and the window-wide
// shortcuts. Everything it shows comes from the store; it keeps only the settings window's
// state.
class Workspace : public QWidget {
    Q_OBJECT
public:
    Workspace(store::VaultStore& store, host::HostServices& host, QWidget* parent = nullptr);
    ~Workspace() override;

    IconDock* dock() const { return m_dock; }
    Sidebar* sidebar() const { return m_sidebar; }
    WelcomeScreen* welcomeScreen() const { return m_welcome; }
    TabBar* tabBar() const { return m_tabBar; }
    EditorPane* editorPane() const { return m_editor; }
    EditorStoreLink* editorLink() const { return m_editorLink; }
    EmptyState* emptyState() const { return m_empty; }
    GraphPane* graphPane() const { return m_graph; }
    // The graph views while they are shown; null otherwise.
    graph::GraphView* graphView() const;
    graph::GraphView* localGraphView() const;
    SettingsWindow* settings() const { return m_settings; }
    GlobalShortcuts* shortcuts() const { return m_shortcuts; }
    palette::CommandPalette* palette() const { return m_palette; }
    // The page of the main area that is shown now.
    QWidget* currentMainView() const;

    // Asks for a folder through the host's open panel and opens it as the vault.
    void openVault();
    void openSettings();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> chooseVault();
    void render(const store::VaultState& state);
    void showSidebar(bool shown);
    void showGraphView(bool shown);
    // Blurs what lies under the settings window or the palette.
    void updateBlur();
    void updateGraphPresentation();

    store::VaultStore& m_store;
    host::HostServices& m_host;
    store::Subscription m_subscription;

    QWidget* m_content;
    QHBoxLayout* m_row;
    IconDock* m_dock;
    Sidebar* m_sidebar = nullptr;
    QStackedWidget* m_main;
    WelcomeScreen* m_welcome;
    QWidget* m_editorColumn;
    TabBar* m_tabBar;
    QStackedWidget* m_editorStack;
    EditorPane* m_editor;
    std::unique_ptr<TimerSource> m_saveTimers;
    EditorStoreLink* m_editorLink;
    EmptyState* m_empty;
    GraphPane* m_graph;
    std::unique_ptr<graph::GraphRecordsCache> m_graphRecords;
    // Both graph views lay out the same records, so they share one worker thread.
    std::shared_ptr<graph::LayoutWorker> m_layoutWorker;
    QPointer<graph::GraphView> m_graphView;
    QPointer<graph::GraphView> m_localGraphView;
    SettingsWindow* m_settings;
    GlobalShortcuts* m_shortcuts;
    palette::CommandPalette* m_palette;
    bool m_vaultScanned = false; // the vault's first scan has answered
};

} // namespace zorel::ui
