/*
 * Lays out a placeholder centred in both directions: a faint icon, a title, and a hint naming the
 * platform's shortcut for Ctrl+K.
 */
#include "ui/workspace/empty_state.h"

#include "ui/theme/icons.h"
#include "ui/theme/shortcut_text.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorel::ui {

using namespace theme;

EmptyState::EmptyState(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleClass(this, {QStringLiteral("empty-state")});

    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    // The stretches above and below the items keep the three of them centred vertically.
    column->addStretch();

    auto* icon = new QLabel(this);
    QColor faint = color::tx3;
    // tx3 at 15% opacity keeps the large icon in the background.
    faint.setAlphaF(0.15);
    icon->setPixmap(iconPixmap(QStringLiteral("document"), faint, 48, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("No file open"), this);
    setStyleClass(title, {QStringLiteral("empty-state-title")});
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto* hint = new QLabel(this);
    hint->setTextFormat(Qt::RichText);
    // The label renders rich text for the bold key, so the shortcut is HTML-escaped. It reads "⌘K"
    // on macOS and "Ctrl+K" elsewhere.
    hint->setText(QStringLiteral("Select a note from the sidebar or press <b>%1</b>")
                      .arg(shortcutText(QKeySequence(Qt::CTRL | Qt::Key_K)).toHtmlEscaped()));
    setStyleClass(hint, {QStringLiteral("empty-state-hint")});
    column->addWidget(hint, 0, Qt::AlignHCenter);
    column->addStretch();
}

} // namespace zorel::ui
