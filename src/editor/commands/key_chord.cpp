/*
 * Converts key chords between their written form, such as "Mod-Shift-z", and the key name plus Qt
 * modifiers that the keymap compares. The platform decides what "Ctrl" means: on macOS it is the
 * control key, which Qt reports as Meta, and elsewhere it is the same Control modifier as "Mod".
 */
#include "editor/commands/key_chord.h"

#include <QStringList>

namespace zorel::editor::commands {

namespace {

const QStringList& namedKeys() {
    static const QStringList names{
        QStringLiteral("Enter"),     QStringLiteral("Backspace"),  QStringLiteral("Delete"),
        QStringLiteral("Tab"),       QStringLiteral("Escape"),     QStringLiteral("Space"),
        QStringLiteral("ArrowLeft"), QStringLiteral("ArrowRight"), QStringLiteral("ArrowUp"),
        QStringLiteral("ArrowDown"), QStringLiteral("Home"),       QStringLiteral("End"),
        QStringLiteral("PageUp"),    QStringLiteral("PageDown")};
    return names;
}

// On macOS, "Ctrl" is the control key, which Qt reports as Meta; elsewhere it is the same modifier
// as "Mod".
Qt::KeyboardModifier controlKey(Platform platform) {
    return platform == Platform::MacOS ? Qt::MetaModifier : Qt::ControlModifier;
}

} // namespace

Platform currentPlatform() {
#ifdef Q_OS_MACOS
    return Platform::MacOS;
#else
    return Platform::Other;
#endif
}

std::optional<KeyChord> parseChord(const QString& text, Platform platform) {
    // The key itself may be "-", so split only the modifiers off the front.
    KeyChord chord;
    QString rest = text;
    while (true) {
        const int dash = int(rest.indexOf(QLatin1Char('-')));
        // A dash at the front or at the very end is the key itself, so splitting off modifiers
        // stops there. "Mod--" reads Mod and then the key "-", and "-" alone is the key "-".
        if (dash <= 0 || dash == rest.size() - 1)
            break;
        const QString name = rest.left(dash);
        if (name == QLatin1String("Mod"))
            chord.modifiers |= Qt::ControlModifier;
        else if (name == QLatin1String("Ctrl"))
            chord.modifiers |= controlKey(platform);
        else if (name == QLatin1String("Alt"))
            chord.modifiers |= Qt::AltModifier;
        else if (name == QLatin1String("Shift"))
            chord.modifiers |= Qt::ShiftModifier;
        else
            return std::nullopt;
        rest = rest.mid(dash + 1);
    }
    // Named keys keep their case. Any other key must be a single character or a surrogate pair,
    // and it is lower-cased: "Mod-Я" gives the key "я", while "Mod-ab" gives no chord.
    if (namedKeys().contains(rest))
        chord.key = rest;
    else if (rest.size() == 1 || (rest.size() == 2 && rest.at(0).isHighSurrogate()))
        chord.key = rest.toLower();
    else
        return std::nullopt;
    return chord;
}

QString chordText(const KeyChord& chord, Platform platform) {
    QString text;
    // Modifiers are written in a fixed order: Mod, Ctrl, Alt, Shift. Meta is written as Ctrl only
    // on macOS, so outside macOS "Ctrl-a" parses to Control and is written back as "Mod-a".
    if (chord.modifiers & Qt::ControlModifier)
        text += QStringLiteral("Mod-");
    if (platform == Platform::MacOS && (chord.modifiers & Qt::MetaModifier))
        text += QStringLiteral("Ctrl-");
    if (chord.modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt-");
    if (chord.modifiers & Qt::ShiftModifier)
        text += QStringLiteral("Shift-");
    return text + chord.key;
}

} // namespace zorel::editor::commands
