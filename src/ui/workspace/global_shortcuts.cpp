#include "ui/workspace/global_shortcuts.h"

#include "async/detach.h"
#include "store/vault_store.h"
#include "ui/common/key_press_route.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace zorel::ui {

GlobalShortcuts::GlobalShortcuts(store::VaultStore& store, QWidget* window)
    : QObject(window), m_store(store), m_window(window) {
    qApp->installEventFilter(this);
}

GlobalShortcuts::~GlobalShortcuts() {
    qApp->removeEventFilter(this);
}

bool GlobalShortcuts::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    // Command and Control both count (on macOS Qt reports Command as Control and Control
    // as Meta).
    if (!(modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    switch (key) {
    case Qt::Key_B:
        m_store.setSidebarOpen(!m_store.state().isSidebarOpen);
        return true;
    case Qt::Key_E:
        m_store.setViewMode(store::ViewMode::Editor);
        return true;
    case Qt::Key_G:
        m_store.setViewMode(store::ViewMode::Graph);
        return true;
    case Qt::Key_N: {
        async::detach(m_store.createFile(QStringLiteral("Untitled")));
        return true;
    }
    case Qt::Key_W:
        if (const auto active = m_store.state().activeTab)
            m_store.closeTab(*active);
        return true;
    default:
        return false;
    }
}

namespace {

bool keptByWidget(const QWidget& widget, const QKeyEvent& key) {
    const QString own = widget.property(GlobalShortcuts::ownKeysProperty).toString();
    return key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z &&
           own.contains(QChar(key.key()).toLower());
}

} // namespace

bool GlobalShortcuts::eventFilter(QObject* watched, QEvent* event) {
    QWidget* widget = firstStopOfKeyPress(watched, event, m_window);
    if (!widget)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (keptByWidget(*widget, *key))
        return false;
    // The key's default action is suppressed: a text field's own binding for it (Ctrl+E
    // moves to the line's end on some platforms) does not run.
    return handleKey(key->key(), key->modifiers());
}

} // namespace zorel::ui
