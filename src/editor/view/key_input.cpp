/*
 * Maps a Qt key press to the keymap's chord names and decides whether it types text.
 * chordsFromEvent gives a special key its fixed name and stops there. Otherwise it adds the typed
 * character, then the key code's character, then, with Shift held, the US unshifted counterpart of
 * each punctuation candidate. Each chord is added once and carries the same masked modifiers.
 */
#include "editor/view/key_input.h"

#include <QKeyEvent>

#include <algorithm>

namespace zorel::editor::view {

namespace {

QString keyName(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("Enter");
    case Qt::Key_Backspace:
        return QStringLiteral("Backspace");
    case Qt::Key_Delete:
        return QStringLiteral("Delete");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("Tab");
    case Qt::Key_Escape:
        return QStringLiteral("Escape");
    case Qt::Key_Space:
        return QStringLiteral("Space");
    case Qt::Key_Left:
        return QStringLiteral("ArrowLeft");
    case Qt::Key_Right:
        return QStringLiteral("ArrowRight");
    case Qt::Key_Up:
        return QStringLiteral("ArrowUp");
    case Qt::Key_Down:
        return QStringLiteral("ArrowDown");
    case Qt::Key_Home:
        return QStringLiteral("Home");
    case Qt::Key_End:
        return QStringLiteral("End");
    case Qt::Key_PageUp:
        return QStringLiteral("PageUp");
    case Qt::Key_PageDown:
        return QStringLiteral("PageDown");
    default:
        return {};
    }
}

} // namespace

std::vector<commands::KeyChord> chordsFromEvent(const QKeyEvent& event) {
    // Only these four modifiers count; any other flag, such as the keypad one, is masked out so it
    // never makes two chords differ.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    std::vector<commands::KeyChord> chords;
    // Skips empty names and repeats, keeping the first position, so the order of the checks below
    // is the order of preference.
    auto add = [&](const QString& key) {
        if (key.isEmpty())
            return;
        const commands::KeyChord chord{key, modifiers};
        if (std::find(chords.begin(), chords.end(), chord) == chords.end())
            chords.push_back(chord);
    };
    const QString named = keyName(event.key());
    if (!named.isEmpty()) {
        add(named);
        // A named key yields exactly one chord; its text, such as a tab or line feed, is never
        // tried as well.
        return chords;
    }
    const QString text = event.text();
    // The typed character comes first. With Control held the text is often a control character
    // that fails isPrint, which leaves the key code below to name the key.
    if (text.size() == 1 && text.at(0).isPrint())
        add(text.toLower());
    const int key = event.key();
    // For printable keys the Qt key code is the character's code point, upper case for letters, so
    // lowering Key_A gives "a".
    if (key >= 0x20 && key <= 0x10ffff && key != Qt::Key_unknown)
        add(QStringView(QChar::fromUcs4(char32_t(key))).toString().toLower());
    if (modifiers & Qt::ShiftModifier) {
        // The unshifted key of a US keyboard, which is how chords name shifted keys.
        static const QString shifted = QStringLiteral(")!@#$%^&*(_+{}|:\"<>?~");
        static const QString plain = QStringLiteral("0123456789-=[]\\;',./`");
        // Iterates a copy because add appends to chords. Example: Shift+8 typing "*" finds "*" at
        // index 8 of shifted, and index 8 of plain adds "8" after it.
        for (const commands::KeyChord& chord : std::vector(chords)) {
            const qsizetype index = chord.key.size() == 1 ? shifted.indexOf(chord.key) : -1;
            if (index >= 0)
                add(plain.mid(index, 1));
        }
    }
    return chords;
}

// Alt is not checked, so characters typed with Alt count as text; a tab is accepted although it is
// not printable.
bool typesText(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint() && c != u'\t')
            return false;
    return true;
}

} // namespace zorel::editor::view
