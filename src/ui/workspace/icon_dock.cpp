/*
 * Builds the fixed-width dock of five icon buttons and re-emits each button's click as a signal of
 * its own. showViewMode and showSidebarOpen only change how the buttons look; acting on the clicks
 * is left to whoever connects to the signals.
 */
#include "ui/workspace/icon_dock.h"

#include "ui/common/icon_button.h"
#include "ui/theme/shortcut_text.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QVBoxLayout>

namespace zorel::ui {

IconDock::IconDock(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    theme::setStyleClass(this, {QStringLiteral("icon-sidebar")});
    setFixedWidth(theme::size::iconW);

    const auto button = [this](const char* icon, const QString& title) {
        return new IconButton(QString::fromLatin1(icon), title, 36, 18, this);
    };
    const auto withKey = [](const char* title, Qt::Key key) {
        // Qt::CTRL stands for the platform's command key, so this title reads "Graph (⌘G)" on
        // macOS and "Graph (Ctrl+G)" elsewhere.
        return theme::titleWithShortcut(QString::fromLatin1(title), QKeySequence(Qt::CTRL | key));
    };
    m_editor = button("document", QStringLiteral("Editor"));
    m_graph = button("graph", withKey("Graph", Qt::Key_G));
    m_search = button("search", withKey("Search", Qt::Key_K));
    m_sidebar = button("sidebar-hide", withKey("Toggle Sidebar", Qt::Key_B));
    m_settings = button("settings", QStringLiteral("Settings"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(4);
    for (IconButton* top : {m_editor, m_graph, m_search, m_sidebar})
        column->addWidget(top, 0, Qt::AlignHCenter);
    // This stretch between the top group and Settings pins Settings to the bottom edge.
    column->addStretch();
    column->addWidget(m_settings, 0, Qt::AlignHCenter);

    connect(m_editor, &QAbstractButton::clicked, this, &IconDock::editorClicked);
    connect(m_graph, &QAbstractButton::clicked, this, &IconDock::graphClicked);
    connect(m_search, &QAbstractButton::clicked, this, &IconDock::searchClicked);
    connect(m_sidebar, &QAbstractButton::clicked, this, &IconDock::sidebarToggleClicked);
    connect(m_settings, &QAbstractButton::clicked, this, &IconDock::settingsClicked);
    // The dock starts in the editor view with the sidebar open, so the sidebar button first shows
    // "sidebar-hide".
    showViewMode(store::ViewMode::Editor);
    showSidebarOpen(true);
}

void IconDock::showViewMode(store::ViewMode mode) {
    // A mode other than Editor or Graph leaves both buttons unhighlighted.
    m_editor->setActive(mode == store::ViewMode::Editor);
    m_graph->setActive(mode == store::ViewMode::Graph);
}

void IconDock::showSidebarOpen(bool open) {
    m_sidebar->setIconName(open ? QStringLiteral("sidebar-hide") : QStringLiteral("sidebar-show"));
}

} // namespace zorel::ui
