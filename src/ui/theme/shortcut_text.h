#pragma once

#include <QKeySequence>
#include <QString>

namespace zorel::ui::theme {

// How the platform writes keyboard shortcuts: macOS with its key symbols run together
// ("⌘B", "⇧⌘K"), every other system with the key names joined by "+" ("Ctrl+B").
enum class ShortcutStyle { MacSymbols, KeyNames };

// The style of the platform the program was built for.
ShortcutStyle platformShortcutStyle();

// A shortcut as the user reads it on this platform. Qt::CTRL names the Command key on macOS
// and Control elsewhere, so `shortcutText(QKeySequence(Qt::CTRL | Qt::Key_B))` reads "⌘B"
// on macOS and "Ctrl+B" on Linux and Windows.
QString shortcutText(const QKeySequence& shortcut, ShortcutStyle style = platformShortcutStyle());

// The key that holds the window's shortcuts, as a key cap shows it: "⌘" or "Ctrl".
QString commandKeyText(ShortcutStyle style = platformShortcutStyle());

// A button's title followed by its shortcut: "New note (⌘N)", "New note (Ctrl+N)".
QString titleWithShortcut(const QString& title, const QKeySequence& shortcut,
                          ShortcutStyle style = platformShortcutStyle());

} // namespace zorel::ui::theme
