#pragma once

// The formatting toolbar as data: its controls in order, with their hover texts, icons,
// when each shows active and what each does.

#include "editor/commands/command.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zorel::ui {

enum class ToolbarControlKind { Button, Divider, FontSize };

// What pressing a button does beyond an editing command.
enum class ToolbarAction { Command, ColorPopup, LinkDialog, InsertImage };

struct ToolbarControl {
    ToolbarControlKind kind;
    QString name; // the widget's object name ("bold")
    QString hoverText;
    QString icon;
    ToolbarAction action = ToolbarAction::Command;
    editor::commands::Command command;                      // for ToolbarAction::Command
    std::function<bool(const editor::EditorState&)> active; // empty: never shown active
};

const std::vector<ToolbarControl>& toolbarControls();

// The font sizes the drop-down offers, and the one it shows at first.
const QStringList& toolbarFontSizes();
inline constexpr int initialFontSizeIndex = 2; // "16px"

// The text colours of the colour popup, in order.
const QStringList& textColorPalette();

} // namespace zorel::ui
