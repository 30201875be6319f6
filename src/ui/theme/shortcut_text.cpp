/*
 * Turns key sequences into the text a user reads, either in the macOS symbol style or in the
 * key-name style, and picks the style from the platform the program was built for.
 * titleWithShortcut and commandKeyText use the same style choice, so button titles and key caps
 * match the shortcut text.
 */
#include "ui/theme/shortcut_text.h"

#include <QStringList>

namespace zorel::ui::theme {

namespace {

// The modifiers as macOS shows them, in the order its menus list them. Qt calls the
// Command key Control and the Control key Meta there.
QString macModifiers(Qt::KeyboardModifiers modifiers) {
    QString text;
    if (modifiers & Qt::MetaModifier)
        text += u'⌃';
    if (modifiers & Qt::AltModifier)
        text += u'⌥';
    if (modifiers & Qt::ShiftModifier)
        text += u'⇧';
    // Command is checked last so that it sits next to the key: Control|Shift|K on macOS reads
    // "⇧⌘K".
    if (modifiers & Qt::ControlModifier)
        text += u'⌘';
    return text;
}

QString chordText(QKeyCombination chord, ShortcutStyle style) {
    const QString key = QKeySequence(chord.key()).toString(QKeySequence::PortableText);
    if (style == ShortcutStyle::MacSymbols)
        return macModifiers(chord.keyboardModifiers()) + key;
    // Off macOS the whole chord goes through Qt's portable text, with the modifiers joined by "+",
    // as in "Ctrl+Shift+K".
    return QKeySequence(chord).toString(QKeySequence::PortableText);
}

} // namespace

ShortcutStyle platformShortcutStyle() {
#ifdef Q_OS_MACOS
    return ShortcutStyle::MacSymbols;
#else
    return ShortcutStyle::KeyNames;
#endif
}

QString shortcutText(const QKeySequence& shortcut, ShortcutStyle style) {
    QStringList chords;
    // Each chord of a multi-chord sequence is rendered on its own and the chords are joined with
    // ", ". An empty sequence gives an empty string.
    for (int i = 0; i < shortcut.count(); ++i)
        chords << chordText(shortcut[i], style);
    return chords.join(QStringLiteral(", "));
}

QString commandKeyText(ShortcutStyle style) {
    return style == ShortcutStyle::MacSymbols ? QStringLiteral("⌘") : QStringLiteral("Ctrl");
}

QString titleWithShortcut(const QString& title, const QKeySequence& shortcut, ShortcutStyle style) {
    return title + QStringLiteral(" (") + shortcutText(shortcut, style) + u')';
}

} // namespace zorel::ui::theme
