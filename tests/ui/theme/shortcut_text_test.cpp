/*
 * Checks that shortcutText writes one key sequence two ways, as symbols in the mac style and as
 * plus-joined key names otherwise, and that titleWithShortcut, commandKeyText and
 * platformShortcutStyle follow the chosen style.
 */
#include "support/qt_printers.h"
#include "ui/theme/shortcut_text.h"

#include <gtest/gtest.h>

using namespace zorel::ui::theme;

TEST(ShortcutText, EachPlatformWritesShortcutsItsOwnWay) {
    const struct {
        QKeySequence shortcut;
        const char* mac;
        const char* others;
    } cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_B), "⌘B", "Ctrl+B"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), "⇧⌘X", "Ctrl+Shift+X"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1), "⌥⌘1", "Ctrl+Alt+1"},
        {QKeySequence(Qt::META | Qt::Key_Space), "⌃Space", "Meta+Space"},
        {QKeySequence(Qt::Key_Escape), "Esc", "Esc"},
    };
    // In the symbol style Qt's CTRL prints as ⌘ and META as ⌃, with ⇧ or ⌥ placed before ⌘; the
    // name style writes the same keys as Ctrl, Meta, Shift and Alt.
    for (const auto& c : cases) {
        EXPECT_EQ(shortcutText(c.shortcut, ShortcutStyle::MacSymbols), QString::fromUtf8(c.mac));
        EXPECT_EQ(shortcutText(c.shortcut, ShortcutStyle::KeyNames), QString::fromUtf8(c.others));
    }
}

TEST(ShortcutText, TitlesAndKeyCapsFollowThePlatform) {
    const QKeySequence newNote(Qt::CTRL | Qt::Key_N);
    // The title gets the shortcut appended in parentheses.
    EXPECT_EQ(titleWithShortcut("New note", newNote, ShortcutStyle::MacSymbols), "New note (⌘N)");
    EXPECT_EQ(titleWithShortcut("New note", newNote, ShortcutStyle::KeyNames), "New note (Ctrl+N)");
    EXPECT_EQ(commandKeyText(ShortcutStyle::MacSymbols), "⌘");
    EXPECT_EQ(commandKeyText(ShortcutStyle::KeyNames), "Ctrl");
#ifdef Q_OS_MACOS
    EXPECT_EQ(platformShortcutStyle(), ShortcutStyle::MacSymbols);
#else
    EXPECT_EQ(platformShortcutStyle(), ShortcutStyle::KeyNames);
#endif
}
