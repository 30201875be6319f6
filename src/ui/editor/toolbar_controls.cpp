/*
 * Builds the toolbar's control table once: small helpers fill the seven ToolbarControl fields for
 * dividers, command buttons, action buttons, headings, marks and blocks, each active test reading
 * the editor state. The font sizes and colour palette are separate lists; all three return
 * references to function-local statics that live until program end.
 */
#include "ui/editor/toolbar_controls.h"

#include "editor/commands/block_commands.h"
#include "editor/commands/insert_commands.h"
#include "editor/commands/list_commands.h"
#include "editor/commands/mark_commands.h"
#include "editor/commands/queries.h"
#include "editor/commands/quote_commands.h"

namespace zorel::ui {

using editor::EditorState;
using editor::MarkType;
using editor::NodeType;
namespace commands = editor::commands;

namespace {

ToolbarControl divider() {
    // A divider has no name, icon, command or active test.
    return {ToolbarControlKind::Divider, {}, {}, {}, ToolbarAction::Command, {}, {}};
}

ToolbarControl button(const QString& name, const QString& hoverText, const QString& icon,
                      commands::Command command,
                      std::function<bool(const EditorState&)> active = {}) {
    // Fields in struct order: kind, name, hover text, icon, action, command, active test.
    return {ToolbarControlKind::Button,
            name,
            hoverText,
            icon,
            ToolbarAction::Command,
            std::move(command),
            std::move(active)};
}

ToolbarControl actionButton(const QString& name, const QString& hoverText, const QString& icon,
                            ToolbarAction action,
                            std::function<bool(const EditorState&)> active = {}) {
    // Action buttons carry no command; the action decides what pressing them does.
    return {ToolbarControlKind::Button, name, hoverText, icon, action, {}, std::move(active)};
}

ToolbarControl heading(int level) {
    // For level 2 the hover text is "H2", while name and icon both read "heading-2".
    const QString name = QStringLiteral("H%1").arg(level);
    return button(QStringLiteral("heading-%1").arg(level), name,
                  QStringLiteral("heading-%1").arg(level), commands::toggleHeading(level),
                  [level](const EditorState& state) {
                      // Active only when isBlockActive finds a heading whose level attribute
                      // matches.
                      return commands::isBlockActive(state, NodeType::Heading,
                                                     {{QStringLiteral("level"), level}});
                  });
}

ToolbarControl mark(const QString& name, const QString& hoverText, const QString& icon,
                    MarkType type) {
    // The toggle and the active test share the same mark type.
    return button(name, hoverText, icon, commands::toggleMark(type),
                  [type](const EditorState& state) { return commands::isMarkActive(state, type); });
}

ToolbarControl block(const QString& name, const QString& hoverText, const QString& icon,
                     commands::Command command, NodeType type) {
    // Active while isBlockActive reports the given node type for the state.
    return button(name, hoverText, icon, std::move(command), [type](const EditorState& state) {
        return commands::isBlockActive(state, type);
    });
}

} // namespace

const std::vector<ToolbarControl>& toolbarControls() {
    // Built on the first call only; the vector's order is the toolbar's order, with dividers
    // between groups.
    static const std::vector<ToolbarControl> controls = {
        heading(1),
        heading(2),
        heading(3),
        divider(),
        mark("bold", "Bold (⌘B)", "bold", MarkType::Bold),
        mark("italic", "Italic (⌘I)", "italic", MarkType::Italic),
        mark("underline", "Underline (⌘U)", "underline", MarkType::Underline),
        mark("strike", "Strikethrough", "strikethrough", MarkType::Strike),
        mark("code", "Code", "code", MarkType::Code),
        divider(),
        {ToolbarControlKind::FontSize,
         "font-size",
         "Font size",
         {},
         ToolbarAction::Command,
         {},
         {}},
        actionButton("text-color", "Text color", "palette", ToolbarAction::ColorPopup),
        divider(),
        block("bullet-list", "Bullet list", "list-bullet",
              commands::toggleList(NodeType::BulletList), NodeType::BulletList),
        block("ordered-list", "Ordered list", "list-ordered",
              commands::toggleList(NodeType::OrderedList), NodeType::OrderedList),
        block("blockquote", "Blockquote", "quote", commands::toggleQuote(), NodeType::Blockquote),
        button("horizontal-rule", "Horizontal rule", "rule", commands::insertRule()),
        divider(),
        actionButton(
            "link", "Insert link", "link", ToolbarAction::LinkDialog,
            [](const EditorState& state) { return commands::isMarkActive(state, MarkType::Link); }),
        actionButton("image", "Insert image", "image", ToolbarAction::InsertImage),
    };
    // Every caller gets the same vector, so control addresses stay stable.
    return controls;
}

const QStringList& toolbarFontSizes() {
    // The third entry is the one initialFontSizeIndex picks.
    static const QStringList sizes = {"12px", "14px", "16px", "18px",
                                      "20px", "24px", "28px", "32px"};
    return sizes;
}

const QStringList& textColorPalette() {
    // Colours in the order the popup shows them.
    static const QStringList colors = {"#e8e8e8", "#ffffff", "#a78bfa", "#60a5fa",
                                       "#34d399", "#fbbf24", "#f87171", "#f472b6"};
    return colors;
}

} // namespace zorel::ui
