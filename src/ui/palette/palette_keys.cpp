#include "ui/palette/palette_keys.h"

#include "ui/common/key_press_route.h"
#include "ui/palette/command_palette.h"
#include "ui/palette/key_binding.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zorel::ui::palette {

namespace {

const int control = int(Modifier::Control);

const KeyBinding upKeys[] = {{Qt::Key_Up, 0}, {Qt::Key_P, control}};
const KeyBinding downKeys[] = {{Qt::Key_Down, 0}, {Qt::Key_N, control}};
const KeyBinding enterKeys[] = {{Qt::Key_Return, 0}, {Qt::Key_Enter, 0}};
const KeyBinding entryKeys[] = {{Qt::Key_N, 0}, {Qt::Key_G, 0}};

template <size_t N> bool anyMatches(const KeyBinding (&bindings)[N], const QKeyEvent& key) {
    for (const KeyBinding& binding : bindings) {
        if (binding.matches(key))
            return true;
    }
    return false;
}

} // namespace

PaletteKeys::PaletteKeys(CommandPalette& palette) : QObject(&palette), m_palette(palette) {
    // Installed after the workspace's shortcuts, so this filter sees key presses first:
    // Control+N in the open palette moves down instead of creating a note.
    qApp->installEventFilter(this);
}

PaletteKeys::~PaletteKeys() {
    qApp->removeEventFilter(this);
}

bool PaletteKeys::takesText(const QWidget* widget) {
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    if (qobject_cast<const QAbstractItemView*>(widget))
        return false; // lists and trees search as you type, but take no text
    // Custom text inputs (the note editor) announce themselves through input methods.
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

bool PaletteKeys::eventFilter(QObject* watched, QEvent* event) {
    QWidget* target = firstStopOfKeyPress(watched, event, m_palette.window());
    if (!target)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (paletteToggleBinding().matches(*key)) {
        m_palette.toggle();
        return true;
    }
    if (m_palette.isOpen())
        return handleOpenPalette(target, key);
    return handleEntryShortcut(target, key);
}

bool PaletteKeys::handleOpenPalette(QWidget* target, QKeyEvent* key) {
    if (anyMatches(upKeys, *key)) {
        m_palette.activateAbove();
        return true;
    }
    if (anyMatches(downKeys, *key)) {
        m_palette.activateBelow();
        return true;
    }
    if (anyMatches(enterKeys, *key)) {
        m_palette.chooseActive();
        return true;
    }
    QLineEdit* field = m_palette.searchField();
    if (target == field)
        return false; // typing, and Escape, which the field passes on to the palette
    // A key meant for somewhere else goes to the search field instead, so typing lands there.
    field->setFocus(Qt::OtherFocusReason);
    QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                        key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(field, &forwarded);
    return true;
}

bool PaletteKeys::handleEntryShortcut(QWidget* target, const QKeyEvent* key) {
    if (m_palette.state() == CommandPalette::State::Shown || !anyMatches(entryKeys, *key))
        return false;
    if (takesText(QApplication::focusWidget()) || takesText(target))
        return false;
    return m_palette.runShortcut(key->key() == Qt::Key_N ? QStringLiteral("n")
                                                         : QStringLiteral("g"));
}

} // namespace zorel::ui::palette
