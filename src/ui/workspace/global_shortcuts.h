#pragma once

#include <QObject>

namespace zorel::store {
class VaultStore;
}

namespace zorel::ui {

// The window-wide keys with Command or Control: B toggles the sidebar, E and G switch the
// view, N creates "Untitled", W closes the active tab. They act wherever the focus is and
// suppress the key press for the focused widget, unless it handles these keys itself (the
// note editor's Cmd+B still bolds).
class GlobalShortcuts : public QObject {
    Q_OBJECT

public:
    // A widget with this property set to true receives the shortcut keys as well.
    static constexpr const char* handlesShortcutKeysProperty = "handles-shortcut-keys";

    GlobalShortcuts(store::VaultStore& store, QWidget* window);
    ~GlobalShortcuts() override;

    // Acts on a key press; true when it was one of the shortcuts.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    store::VaultStore& m_store;
    QWidget* m_window;
};

} // namespace zorel::ui
