#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace zorel::ui::palette {

class CommandPalette;

// The palette's window-wide keys. While it is open, its list keys (arrows, Control+P/N,
// Enter) come before everything else and other keys are steered into its search field;
// Cmd+K toggles it in every state; while it is not shown, "n" and "g" run its commands
// unless the focus is in something that takes text.
class PaletteKeys : public QObject {
    Q_OBJECT
public:
    explicit PaletteKeys(CommandPalette& palette);
    ~PaletteKeys() override;

    // Whether typing into `widget` enters text, so single-key shortcuts must leave it be.
    static bool takesText(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleOpenPalette(QWidget* target, QKeyEvent* key);
    bool handleEntryShortcut(QWidget* target, const QKeyEvent* key);

    CommandPalette& m_palette;
};

} // namespace zorel::ui::palette
