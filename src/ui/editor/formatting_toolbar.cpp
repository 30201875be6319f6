/*
 * Builds the editor's formatting toolbar from toolbarControls(), putting dividers, the font-size
 * select and buttons into a wrapping FlowLayout. Each button keeps a pointer to its control
 * description. Clicks go through act(), which runs editor commands via run(), toggles the colour
 * popup, opens the link dialog or starts an image insertion. showActiveStates() re-evaluates every
 * button's active test whenever the attached editor reports a state change. The colour popup and
 * link dialog are created on first use with the window as parent, and the destructor deletes them.
 */
#include "ui/editor/formatting_toolbar.h"

#include "async/detach.h"
#include "editor/commands/link_commands.h"
#include "editor/commands/mark_commands.h"
#include "editor/commands/queries.h"
#include "editor/view/editor_view.h"
#include "ui/editor/color_picker_popup.h"
#include "ui/editor/flow_layout.h"
#include "ui/editor/font_size_select.h"
#include "ui/editor/image_insertion.h"
#include "ui/editor/link_dialog.h"
#include "ui/editor/toolbar_button.h"
#include "ui/editor/toolbar_controls.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QPainter>

namespace zorel::ui {

using namespace theme;
namespace commands = editor::commands;

namespace {

constexpr int spacing = 4;

// A thin upright line between groups of controls, with the row's spacing doubled around
// it so that the groups read apart.
class ToolbarDivider : public QWidget {
public:
    explicit ToolbarDivider(QWidget* parent) : QWidget(parent) {
        setStyleClass(this, {QStringLiteral("toolbar-divider")});
        // The fixed width is 1 + 2*spacing. With spacing 4 the divider is 9 px wide, its line at x
        // = 4 with 4 px clear on each side. Together with the layout's own 4 px spacing this
        // doubles the gap around the line.
        setFixedSize(1 + 2 * spacing, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(spacing, 0, 1, height()), color::borderLight);
    }
};

} // namespace

FormattingToolbar::FormattingToolbar(host::HostServices& host, QWidget* parent)
    : QWidget(parent), m_host(host) {
    setObjectName(QStringLiteral("editor-toolbar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleClass(this, {QStringLiteral("editor-toolbar")});
    auto* flow = new FlowLayout(this, spacing);
    flow->setContentsMargins(16, 8, 16, 8 + 1); // and the line below
    // As high as its rows need at the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    for (const ToolbarControl& control : toolbarControls()) {
        switch (control.kind) {
        case ToolbarControlKind::Divider:
            flow->addWidget(new ToolbarDivider(this));
            break;
        case ToolbarControlKind::FontSize:
            m_fontSize = new FontSizeSelect(this);
            connect(m_fontSize, &FontSizeSelect::sizeChosen, this, [this](const QString& size) {
                run(commands::setTextStyle(QStringLiteral("fontSize"), size));
            });
            flow->addWidget(m_fontSize);
            break;
        case ToolbarControlKind::Button: {
            auto* button = new ToolbarButton(control.icon, control.hoverText, this);
            button->setObjectName(control.name);
            // The colour popup opens on the press itself; the others act when clicked.
            if (control.action == ToolbarAction::ColorPopup)
                connect(button, &ToolbarButton::pressed, this,
                        &FormattingToolbar::toggleColorPopup);
            else
                connect(button, &ToolbarButton::clicked, this, [this, &control] { act(control); });
            // Both the click lambda and m_buttons keep the address of this element of
            // toolbarControls()'s list, so that list must stay alive and unchanged for as long as
            // the toolbar.
            m_buttons.append({button, &control});
            flow->addWidget(button);
            break;
        }
        }
    }
}

FormattingToolbar::~FormattingToolbar() {
    // Both float over the window, not over the toolbar.
    delete m_colorPopup;
    delete m_linkDialog;
}

void FormattingToolbar::setEditor(editor::view::EditorView* editor) {
    // Drops every connection from the old editor to the toolbar, so a replaced editor's state
    // changes no longer repaint the buttons.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (editor)
        connect(editor, &editor::view::EditorView::stateChanged, this,
                &FormattingToolbar::showActiveStates);
    // Refreshes at once, so the buttons match the new editor, or all turn inactive when it is
    // null.
    showActiveStates();
}

editor::view::EditorView* FormattingToolbar::editor() const {
    return m_editor;
}

ColorPickerPopup* FormattingToolbar::colorPopup() const {
    return m_colorPopup;
}

LinkDialog* FormattingToolbar::linkDialog() const {
    return m_linkDialog;
}

ToolbarButton* FormattingToolbar::button(const QString& name) const {
    for (const auto& [button, control] : m_buttons)
        if (control->name == name)
            return button;
    return nullptr;
}

void FormattingToolbar::showActiveStates() {
    // A button is active only when there is an editor, its control has an active test, and that
    // test holds for the editor's current state.
    for (const auto& [button, control] : m_buttons)
        button->setActive(m_editor && control->active && control->active(m_editor->state()));
}

bool FormattingToolbar::run(const commands::Command& command) {
    // Without an editor nothing runs and the result is false; otherwise it is whatever runCommand
    // reports.
    if (!m_editor)
        return false;
    m_editor->focusDocument();
    return m_editor->runCommand(command);
}

void FormattingToolbar::act(const ToolbarControl& control) {
    switch (control.action) {
    case ToolbarAction::Command:
        run(control.command);
        break;
    case ToolbarAction::ColorPopup:
        toggleColorPopup();
        break;
    case ToolbarAction::LinkDialog:
        openLinkDialog();
        break;
    case ToolbarAction::InsertImage:
        // The task is detached, so the toolbar does not wait for the pick. The editor is passed on
        // as a guarded pointer, so an editor destroyed meanwhile is skipped.
        if (m_editor)
            async::detach(insertPickedImage(m_host, m_editor));
        break;
    }
}

void FormattingToolbar::toggleColorPopup() {
    // A press while the popup is showing closes it instead of opening it again.
    if (m_colorPopup && m_colorPopup->isVisible()) {
        m_colorPopup->hide();
        return;
    }
    if (!m_colorPopup) {
        // Parented to the window rather than the toolbar, which is why the destructor deletes it
        // explicitly.
        m_colorPopup = new ColorPickerPopup(button(QStringLiteral("text-color")), window());
        connect(m_colorPopup, &ColorPickerPopup::colorChosen, this, [this](const QString& color) {
            run(commands::setTextStyle(QStringLiteral("color"), color));
            m_colorPopup->hide();
        });
        connect(m_colorPopup, &ColorPickerPopup::resetChosen, this, [this] {
            run(commands::removeTextColor());
            m_colorPopup->hide();
        });
    }
    m_colorPopup->open();
}

void FormattingToolbar::openLinkDialog() {
    // Without an editor the dialog is not even created, since there is no selection to read a link
    // from.
    if (!m_editor)
        return;
    if (!m_linkDialog) {
        m_linkDialog = new LinkDialog(window());
        connect(m_linkDialog, &LinkDialog::confirmed, this,
                [this](const QString& address, const QString& displayText) {
                    run(commands::confirmLink(address, displayText));
                });
    }
    const editor::Attrs link = commands::markAttributes(m_editor->state(), editor::MarkType::Link);
    m_linkDialog->open(link.value(QStringLiteral("href")).toString());
}

void FormattingToolbar::hideEvent(QHideEvent* event) {
    // The popup belongs to the toolbar: it does not stay over another view.
    QWidget::hideEvent(event);
    if (m_colorPopup)
        m_colorPopup->hide();
}

} // namespace zorel::ui
