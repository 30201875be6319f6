#pragma once

#include <QObject>

namespace zorel::store {
class VaultStore;
}

namespace zorel::ui {

// The window-wide keys with Command or Control: B toggles the sidebar, E and G switch the
// view, N creates "Untitled", W closes the active tab. They act wherever the focus is and
// suppress the key press for the focused widget, except for the keys that widget claims
// as its own (the note editor's Cmd+B bolds and Cmd+E marks code, and nothing else).
class GlobalShortcuts : public QObject {
    Q_OBJECT

public:
    // A widget that gives some of these keys a meaning of its own lists their letters in
    // this property ("be"); while it has the focus, those keys are left to it alone.
    static constexpr const char* ownKeysProperty = "own-shortcut-keys";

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
