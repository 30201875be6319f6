/*
 * Builds the note column as a fixed-height header row above a body widget, both stacked in
 * m_column. showNote and setSaving only update the stored path and the header labels. setBody
 * swaps the widget in the body slot.
 */
#include "ui/workspace/editor_pane.h"

#include "ui/common/icon_button.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorel::ui {

using namespace theme;

EditorPane::EditorPane(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleClass(this, {QStringLiteral("editor-column")});

    auto* topbar = new QWidget(this);
    topbar->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(topbar, {QStringLiteral("editor-topbar")});
    topbar->setFixedHeight(44);
    auto* row = new QHBoxLayout(topbar);
    row->setContentsMargins(20, 0, 20, 1);
    row->setSpacing(6);

    auto* page = new QLabel(topbar);
    // The icon is drawn once, at construction, with the device pixel ratio the pane has at that
    // moment.
    page->setPixmap(iconPixmap(QStringLiteral("document"), color::tx3, 14, devicePixelRatioF()));
    row->addWidget(page);
    m_name = new QLabel(topbar);
    setStyleClass(m_name, {QStringLiteral("editor-topbar-breadcrumb")});
    // Plain text, so a note name containing markup characters shows literally.
    m_name->setTextFormat(Qt::PlainText);
    // The Ignored horizontal policy lets a long name shrink below its text width instead of
    // widening the header; the label takes the row's stretch.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_name, 1);

    m_status = new QLabel(QStringLiteral("Saved"), topbar);
    setStyleClass(m_status, {QStringLiteral("save-status")});
    row->addWidget(m_status);
    row->addSpacing(2); // 8 px between the status and the button
    m_more = new IconButton(QStringLiteral("more"), QStringLiteral("More options"), 26, 16, topbar);
    setStyleClass(m_more, {QStringLiteral("icon-btn"), QStringLiteral("sm")});
    row->addWidget(m_more);

    m_body = new QWidget(this);
    m_body->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(m_body, {QStringLiteral("editor-body")});

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(topbar);
    m_column->addWidget(m_body, 1);
}

void EditorPane::showNote(const QString& path, const QString& name) {
    m_path = path;
    m_name->setText(name);
}

QString EditorPane::noteName() const {
    return m_name->text();
}

void EditorPane::setSaving(bool saving) {
    m_status->setText(saving ? QStringLiteral("Saving…") : QStringLiteral("Saved"));
    // The state property lets the style sheet colour the status while saving. setState skips the
    // repolish when the state has not changed.
    setState(m_status, "saving", saving);
}

QString EditorPane::saveStatusText() const {
    return m_status->text();
}

void EditorPane::setBody(QWidget* body) {
    // replaceWidget reparents the new body into this pane. The old body is deleted at once, so no
    // pointer to it may be kept.
    m_column->replaceWidget(m_body, body);
    delete m_body;
    m_body = body;
}

} // namespace zorel::ui
