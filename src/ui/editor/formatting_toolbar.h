#pragma once

#include "editor/commands/command.h"
#include "editor/view/editor_view.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace zorel::host {
class HostServices;
}

namespace zorel::ui {

class ColorPickerPopup;
class FontSizeSelect;
class LinkDialog;
class ToolbarButton;
struct ToolbarControl;

// The formatting toolbar of the editor column (`editor-toolbar`): the controls of
// `toolbarControls()` in one row that wraps when narrow, acting on the editor it is given
// and showing which formats are in force at its selection after every change. Every action
// first gives the document the keyboard focus, keeping its selection.
class FormattingToolbar : public QWidget {
    Q_OBJECT
public:
    explicit FormattingToolbar(host::HostServices& host, QWidget* parent = nullptr);
    ~FormattingToolbar() override;

    // The editor the controls act on; null leaves them without effect.
    void setEditor(editor::view::EditorView* editor);
    editor::view::EditorView* editor() const;

    // A button by its control's name ("bold", "heading-2", "text-color", ...).
    ToolbarButton* button(const QString& name) const;
    FontSizeSelect* fontSize() const { return m_fontSize; }
    // Made when first needed; null until then.
    ColorPickerPopup* colorPopup() const;
    LinkDialog* linkDialog() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void act(const ToolbarControl& control);
    bool run(const editor::commands::Command& command);
    void showActiveStates();
    void toggleColorPopup();
    void openLinkDialog();

    host::HostServices& m_host;
    QPointer<editor::view::EditorView> m_editor;
    QList<QPair<ToolbarButton*, const ToolbarControl*>> m_buttons;
    FontSizeSelect* m_fontSize = nullptr;
    QPointer<ColorPickerPopup> m_colorPopup;
    QPointer<LinkDialog> m_linkDialog;
};

} // namespace zorel::ui
