#pragma once

#include "ui/editor/auto_save.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zorel::editor::view {
class EditorView;
}

namespace zorel::ui {

class FormattingToolbar;
class IconButton;
class NoteTitle;
class SaveStatusLabel;

// The column that shows the active note (`editor-shell`): a header line with the note's
// name, the save status and "More options"; below it the place of the formatting toolbar;
// then the note editor, which is the scroll area (`editor-scroll`) with the body column,
// the note's name as the title above the document.
class EditorPane : public QWidget {
    Q_OBJECT
public:
    explicit EditorPane(QWidget* parent = nullptr);

    // The header and the title show the note's name.
    void showNote(const QString& path, const QString& name);
    QString notePath() const { return m_path; }
    QString noteName() const;

    void showSaveStatus(SaveStatus status, const QString& failure = {});
    QString saveStatusText() const;
    SaveStatusLabel* saveStatus() const { return m_status; }

    // The formatting toolbar goes between the header and the scroll area; the pane owns it
    // and hands it each editor it shows. Empty until one is set.
    void setToolbar(FormattingToolbar* toolbar);
    FormattingToolbar* toolbar() const;

    // The note editor fills the rest of the column, with the note's name as its title; the
    // pane owns it. The one it replaces (or null, which leaves the place empty) is hidden at
    // once and deleted later, since this may run inside one of its own handlers.
    void setEditor(editor::view::EditorView* editor);
    editor::view::EditorView* editor() const;
    // The title line above the document (`note-title`); null without an editor.
    NoteTitle* title() const;

private:
    QString m_path;
    QLabel* m_name;
    SaveStatusLabel* m_status;
    IconButton* m_more;
    QVBoxLayout* m_toolbarPlace;
    QPointer<FormattingToolbar> m_toolbar;
    QVBoxLayout* m_editorPlace;
    QPointer<editor::view::EditorView> m_editor;
    QPointer<NoteTitle> m_title;
};

} // namespace zorel::ui
