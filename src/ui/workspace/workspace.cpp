/*
 * Builds the window's contents and keeps them in step with the vault store. A content widget holds
 * the icon dock, an optional sidebar and a stack that switches between the welcome screen, the
 * tabbed editor column and the graph pane; the command palette and the settings window sit above
 * it. Every store change runs render, which creates or removes the sidebar and the full graph view
 * and picks the visible page. Dock, tab bar and welcome signals become store calls. While an
 * overlay is up, the content is blurred and the graph views are told to hold their frames.
 */
#include "ui/workspace/workspace.h"

#include "async/detach.h"
#include "host/host_services.h"
#include "store/vault_store.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/editor_store_link.h"
#include "ui/editor/formatting_toolbar.h"
#include "ui/editor/store_save.h"
#include "ui/editor/timer_source.h"
#include "ui/graph/graph_records_cache.h"
#include "ui/graph/graph_store_link.h"
#include "ui/graph/graph_view.h"
#include "ui/palette/command_palette.h"
#include "ui/sidebar/sidebar.h"
#include "ui/theme/theme.h"
#include "ui/workspace/empty_state.h"
#include "ui/workspace/global_shortcuts.h"
#include "ui/workspace/graph_pane.h"
#include "ui/workspace/icon_dock.h"
#include "ui/workspace/settings_window.h"
#include "ui/workspace/tab_bar.h"
#include "ui/workspace/welcome_screen.h"

#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorel::ui {

using store::VaultState;
using store::ViewMode;

Workspace::Workspace(store::VaultStore& store, host::HostServices& host, QWidget* parent)
    : QWidget(parent), m_store(store), m_host(host),
      m_saveTimers(std::make_unique<QtTimerSource>()),
      m_graphRecords(std::make_unique<graph::GraphRecordsCache>()),
      m_layoutWorker(
          std::make_shared<graph::LayoutWorker>(graph::LayoutWorker::Threading::OwnThread)) {
    // m_content is sized by hand in resizeEvent rather than by a layout, so the overlays can cover
    // the same rectangle above it.
    m_content = new QWidget(this);
    m_content->setAttribute(Qt::WA_StyledBackground);
    theme::setStyleClass(m_content, {QStringLiteral("app-container")});
    m_row = new QHBoxLayout(m_content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);

    m_dock = new IconDock(m_content);
    m_row->addWidget(m_dock);

    m_main = new QStackedWidget(m_content);
    m_main->setAttribute(Qt::WA_StyledBackground);
    theme::setStyleClass(m_main, {QStringLiteral("main-content")});
    m_main->setMinimumWidth(0);
    // With an Ignored horizontal policy and a zero minimum, the stack takes whatever width the row
    // leaves after the dock and the sidebar, rather than widening the window to fit its widest
    // page.
    m_main->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_welcome = new WelcomeScreen(m_main);
    m_main->addWidget(m_welcome);

    m_editorColumn = new QWidget(m_main);
    auto* editorColumn = new QVBoxLayout(m_editorColumn);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(0);
    m_tabBar = new TabBar(m_editorColumn);
    editorColumn->addWidget(m_tabBar);
    m_editorStack = new QStackedWidget(m_editorColumn);
    m_editor = new EditorPane(m_editorStack);
    m_editor->setToolbar(new FormattingToolbar(m_host));
    m_editorLink = new EditorStoreLink(*m_editor, m_store, saveThrough(m_store), *m_saveTimers,
                                       m_host.quitGuard());
    m_empty = new EmptyState(m_editorStack);
    m_editorStack->addWidget(m_editor);
    m_editorStack->addWidget(m_empty);
    editorColumn->addWidget(m_editorStack, 1);
    m_main->addWidget(m_editorColumn);

    m_graph = new GraphPane(m_main);
    m_main->addWidget(m_graph);
    m_row->addWidget(m_main, 1);

    // Created between the content and the settings window: it stacks above the one and
    // below the other. Its keys come after the workspace's shortcuts, so that its own
    // Control+N in the open list wins.
    m_shortcuts = new GlobalShortcuts(m_store, parent ? parent->window() : this);
    m_palette = new palette::CommandPalette(m_store, this);
    // The blur follows every change in the palette's state.
    connect(m_palette, &palette::CommandPalette::stateChanged, this, &Workspace::updateBlur);
    connect(m_dock, &IconDock::searchClicked, m_palette, &palette::CommandPalette::toggle);

    m_settings = new SettingsWindow(this);
    // Closing the settings window re-runs updateBlur, so the radius drops to the palette's value
    // or to 0.
    connect(m_settings, &SettingsWindow::closed, this, &Workspace::updateBlur);

    connect(m_welcome, &WelcomeScreen::openVaultRequested, this, &Workspace::openVault);
    connect(m_dock, &IconDock::editorClicked, this,
            [this] { m_store.setViewMode(ViewMode::Editor); });
    connect(m_dock, &IconDock::graphClicked, this,
            [this] { m_store.setViewMode(ViewMode::Graph); });
    connect(m_dock, &IconDock::sidebarToggleClicked, this,
            [this] { m_store.setSidebarOpen(!m_store.state().isSidebarOpen); });
    connect(m_dock, &IconDock::settingsClicked, this, &Workspace::openSettings);
    connect(m_tabBar, &TabBar::tabActivated, this,
            [this](const QString& path) { m_store.setActiveTab(path); });
    connect(m_tabBar, &TabBar::tabCloseRequested, this,
            [this](const QString& path) { m_store.closeTab(path); });
    connect(m_tabBar, &TabBar::newNoteRequested, this,
            [this] { async::detach(m_store.createFile(QStringLiteral("Untitled"))); });

    // render runs with each new state. It is also called once directly, so the first layout
    // matches the state at construction.
    m_subscription =
        m_store.subscribe([this](const VaultState& next, const VaultState&) { render(next); });
    render(m_store.state());
}

Workspace::~Workspace() = default;

void Workspace::openVault() {
    // The dialog coroutine is handed to async::detach, so the click handler returns without
    // waiting for it.
    async::detach(chooseVault());
}

QCoro::Task<void> Workspace::chooseVault() {
    // The QPointer tells whether the workspace was destroyed while the coroutine was suspended;
    // each resume checks it before touching members.
    QPointer<Workspace> self(this);
    host::DialogOptions options;
    options.directory = true;
    options.multiple = false;
    options.recursive = true;
    // The options ask for exactly one directory.
    auto asking = m_host.showOpenDialog(options);
    const auto picked = co_await asking;
    // A cancelled or failing dialog changes nothing.
    if (!self || !picked.ok() || picked.value().isEmpty())
        co_return;
    // The sidebar and empty state show as soon as the path is set; the tree fills in when
    // the scan completes.
    auto opening = m_store.setVaultPath(picked.value().first());
    co_await opening;
    if (!self)
        co_return;
    // The flag outlives the sidebar, which is re-created on each show; showSidebar passes it to
    // the new sidebar.
    m_vaultScanned = true;
    if (m_sidebar)
        m_sidebar->setVaultScanned(true);
}

void Workspace::openSettings() {
    const auto& vault = m_store.state().vaultPath;
    // With no vault, an empty string is passed.
    m_settings->open(vault.value_or(QString()));
    // After open, updateBlur sees the window visible and applies the settings radius.
    updateBlur();
}

graph::GraphView* Workspace::graphView() const {
    return m_graphView;
}

graph::GraphView* Workspace::localGraphView() const {
    return m_localGraphView;
}

QWidget* Workspace::currentMainView() const {
    return m_main->currentWidget();
}

void Workspace::resizeEvent(QResizeEvent*) {
    // The content follows the workspace size by hand because Workspace has no layout; the settings
    // window follows only while it is visible.
    m_content->setGeometry(rect());
    if (m_settings->isVisible())
        m_settings->setGeometry(rect());
}

void Workspace::updateBlur() {
    // Settings take priority: radius 8 while settings is visible, else 6 while the palette is in
    // any state but Hidden, else 0 and no effect at all.
    const int radius = m_settings->isVisible()                                        ? 8
                       : m_palette->state() != palette::CommandPalette::State::Hidden ? 6
                                                                                      : 0;
    if (radius == 0) {
        // Setting a null effect removes and deletes the current one, so the next blur creates a
        // fresh effect.
        m_content->setGraphicsEffect(nullptr);
        updateGraphPresentation();
        return;
    }
    // An existing blur is reused and only its radius changes, for example when moving between the
    // palette and settings.
    auto* blur = qobject_cast<QGraphicsBlurEffect*>(m_content->graphicsEffect());
    if (!blur) {
        blur = new QGraphicsBlurEffect(m_content);
        m_content->setGraphicsEffect(blur);
    }
    blur->setBlurRadius(radius);
    updateGraphPresentation();
}

// Under the blur a moving graph would have the whole window blurred again for every
// frame it draws; behind the dimmed overlay nobody misses its motion.
void Workspace::updateGraphPresentation() {
    const auto presentation = m_content->graphicsEffect() ? graph::GraphView::Presentation::Held
                                                          : graph::GraphView::Presentation::Live;
    // Either view may be null when it doesn't exist; each live view gets the same mode.
    for (graph::GraphView* view : {m_graphView.data(), m_localGraphView.data()}) {
        if (view)
            view->setPresentation(presentation);
    }
}

void Workspace::showSidebar(bool shown) {
    // A no-op when the sidebar already matches, so repeated renders leave an existing sidebar and
    // its state alone.
    if (shown == (m_sidebar != nullptr))
        return;
    if (shown) {
        m_sidebar = new Sidebar(m_store, m_content);
        m_sidebar->setVaultScanned(m_vaultScanned);
        // Index 1 places the sidebar between the dock at 0 and the main stack.
        m_row->insertWidget(1, m_sidebar);
        QWidget* area = m_sidebar->localGraphCanvas();
        auto* fill = new QVBoxLayout(area);
        fill->setContentsMargins(0, 0, 0, 0);
        // The mini view fills the sidebar's graph area and shares the layout worker and the record
        // cache with the full view.
        m_localGraphView = new graph::GraphView(graph::GraphView::Size::Mini, m_layoutWorker, area);
        fill->addWidget(m_localGraphView);
        graph::linkToStore(*m_localGraphView, m_store, *m_graphRecords);
        // A sidebar created while an overlay is up starts with its graph held as well.
        updateGraphPresentation();
    } else {
        // A hidden sidebar forgets its expanded folders and its form. It goes later, as
        // this may run inside one of its own handlers.
        m_sidebar->hide();
        m_row->removeWidget(m_sidebar);
        m_sidebar->deleteLater();
        // The pointer is cleared at once, so the next render can build a new sidebar before the
        // old one is deleted.
        m_sidebar = nullptr;
    }
}

// The full view lives only while the graph is shown, so its layout and frames cost
// nothing behind the editor.
void Workspace::showGraphView(bool shown) {
    // The same no-op check as in showSidebar, made against the QPointer.
    if (shown == !m_graphView.isNull())
        return;
    if (shown) {
        m_graphView = new graph::GraphView(graph::GraphView::Size::Full, m_layoutWorker, m_graph);
        m_graph->setCanvas(m_graphView);
        graph::linkToStore(*m_graphView, m_store, *m_graphRecords);
        updateGraphPresentation();
    } else {
        m_graph->clearCanvas();
        // Only the pointer is cleared here; the view itself is left to clearCanvas.
        m_graphView = nullptr;
    }
}

void Workspace::render(const VaultState& state) {
    const bool graphMode = state.viewMode == ViewMode::Graph;
    m_dock->showViewMode(state.viewMode);
    m_dock->showSidebarOpen(state.isSidebarOpen);
    // The sidebar and the graph view are settled before the early returns, so they are removed
    // when the vault closes or the mode changes.
    showSidebar(state.vaultPath.has_value() && state.isSidebarOpen);
    showGraphView(state.vaultPath.has_value() && graphMode);

    // Without a vault path the welcome screen shows, and the tab bar and the editor stack are left
    // untouched.
    if (!state.vaultPath) {
        m_main->setCurrentWidget(m_welcome);
        return;
    }
    if (graphMode) {
        // The pane's counts come straight from the store's graph data on every render in graph
        // mode.
        m_graph->showCounts(state.graphData.nodes.size(), state.graphData.links.size());
        m_main->setCurrentWidget(m_graph);
        return;
    }
    m_main->setCurrentWidget(m_editorColumn);
    QList<TabBar::TabView> tabs;
    for (const store::Tab& tab : state.tabs)
        tabs.append({tab.path, tab.label});
    m_tabBar->showTabs(tabs, state.activeTab.value_or(QString()));
    // showTabs still runs with an empty list so the old items are removed; the bar is then hidden.
    m_tabBar->setVisible(!tabs.isEmpty());
    // The editor link puts the active note into the pane.
    m_editorStack->setCurrentWidget(state.activeTab ? static_cast<QWidget*>(m_editor) : m_empty);
}

} // namespace zorel::ui
