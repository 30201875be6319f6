/*
 * Builds the editor column and swaps what it contains: a fixed-height header row, a slot for the
 * formatting toolbar that starts empty, and a stretching slot for the note editor. The header's
 * name label holds the note's name; showNote writes it and copies it to the title, and setEditor
 * builds each new title from it. setToolbar and setEditor replace whatever filled their slot and
 * keep the toolbar pointed at the current editor, whichever of the two is set first.
 */
#include "ui/editor/editor_pane.h"

#include "editor/view/editor_view.h"
#include "ui/common/icon_button.h"
#include "ui/editor/formatting_toolbar.h"
#include "ui/editor/note_title.h"
#include "ui/editor/save_status_label.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorel::ui {

using namespace theme;

namespace {

// Builds the header and hands its name label, status label and menu button back through the
// reference parameters, so the constructor can keep them as members.
QWidget* makeTopbar(QWidget* parent, QLabel*& name, SaveStatusLabel*& status, IconButton*& more) {
    auto* topbar = new QWidget(parent);
    topbar->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(topbar, {QStringLiteral("editor-topbar")});
    topbar->setFixedHeight(44);
    auto* row = new QHBoxLayout(topbar);
    row->setContentsMargins(20, 0, 20, 1);
    row->setSpacing(6);

    auto* left = new QWidget(topbar);
    setStyleClass(left, {QStringLiteral("editor-topbar-left")});
    // Ignored horizontally, so a long note name does not widen the header; the left part takes the
    // space the right part leaves, and the name stretches inside it.
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(0, 0, 0, 0);
    leftRow->setSpacing(6);
    auto* page = new QLabel(left);
    page->setPixmap(
        iconPixmap(QStringLiteral("document"), color::tx3, 14, left->devicePixelRatioF()));
    leftRow->addWidget(page);
    name = new QLabel(left);
    setStyleClass(name, {QStringLiteral("editor-topbar-breadcrumb")});
    name->setTextFormat(Qt::PlainText);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    leftRow->addWidget(name, 1);
    row->addWidget(left, 1);

    auto* right = new QWidget(topbar);
    setStyleClass(right, {QStringLiteral("editor-topbar-right")});
    auto* rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(0, 0, 0, 0);
    rightRow->setSpacing(8);
    status = new SaveStatusLabel(right);
    rightRow->addWidget(status);
    more = new IconButton(QStringLiteral("more"), QStringLiteral("More options"), 26, 16, right);
    setStyleClass(more, {QStringLiteral("icon-btn"), QStringLiteral("sm")});
    rightRow->addWidget(more);
    row->addWidget(right);
    return topbar;
}

} // namespace

EditorPane::EditorPane(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleClass(this, {QStringLiteral("editor-shell")});

    QWidget* topbar = makeTopbar(this, m_name, m_status, m_more);

    // Empty until the formatting toolbar is built into it.
    m_toolbarPlace = new QVBoxLayout;
    m_toolbarPlace->setContentsMargins(0, 0, 0, 0);
    m_toolbarPlace->setSpacing(0);
    m_editorPlace = new QVBoxLayout;
    m_editorPlace->setContentsMargins(0, 0, 0, 0);
    m_editorPlace->setSpacing(0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topbar);
    column->addLayout(m_toolbarPlace);
    // Only the editor slot stretches, so the header and the toolbar keep their own heights.
    column->addLayout(m_editorPlace, 1);
}

void EditorPane::showNote(const QString& path, const QString& name) {
    m_path = path;
    m_name->setText(name);
    // The title exists only while an editor is shown; otherwise the next editor's title is built
    // from the label set here.
    if (m_title)
        m_title->setText(name);
}

QString EditorPane::noteName() const {
    return m_name->text();
}

void EditorPane::showSaveStatus(SaveStatus status, const QString& failure) {
    m_status->showStatus(status, failure);
}

QString EditorPane::saveStatusText() const {
    return m_status->text();
}

void EditorPane::setToolbar(FormattingToolbar* toolbar) {
    // Everything in the slot is deleted, the previous toolbar included.
    while (QLayoutItem* item = m_toolbarPlace->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_toolbar = toolbar;
    if (toolbar) {
        m_toolbarPlace->addWidget(toolbar);
        // The new toolbar starts on the editor already shown, which may be null.
        toolbar->setEditor(m_editor);
    }
}

FormattingToolbar* EditorPane::toolbar() const {
    return m_toolbar;
}

editor::view::EditorView* EditorPane::editor() const {
    return m_editor;
}

NoteTitle* EditorPane::title() const {
    return m_title;
}

void EditorPane::setEditor(editor::view::EditorView* editor) {
    if (m_editor) {
        m_editor->hide();
        m_editorPlace->removeWidget(m_editor);
        m_editor->deleteLater();
    }
    m_editor = editor;
    // The old title belonged to the replaced editor; it is cleared even when no new editor
    // follows, so that title() then reads null.
    m_title = nullptr;
    // The toolbar is told before the early return, so it lets go of the editor that is about to be
    // deleted.
    if (m_toolbar)
        m_toolbar->setEditor(editor);
    if (!editor)
        return;
    // The title is not part of the document: a label that scrolls with it, not editable.
    m_title = new NoteTitle(m_name->text());
    // The title is built from the header label's text, so it shows whatever name showNote last
    // set.
    editor->setHeader(m_title);
    m_editorPlace->addWidget(editor, 1);
    editor->show();
}

} // namespace zorel::ui
