/*
 * An inline form that asks for a note's or a folder's name: a styled box with an icon, a line edit
 * and a cancel button, above a one-line problem label. open() and close() flip m_open and run one
 * 120 ms animation forward or backward, whose value drives both the opacity and the maximum
 * height; the form hides once a close has played out. Return submits through nameProblem(), while
 * Escape or losing focus with an empty field closes it.
 */
#include "ui/sidebar/add_form.h"

#include "ui/common/css_easing.h"
#include "ui/common/icon_button.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVariantAnimation>

namespace zorel::ui {

using namespace theme;

AddForm::AddForm(QWidget* parent) : QWidget(parent) {
    m_box = new QWidget(this);
    m_box->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(m_box, {QStringLiteral("inline-add-form")});
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    m_icon = new QLabel(m_box);
    row->addWidget(m_icon);
    m_field = new QLineEdit(m_box);
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    m_cancel = new IconButton(QStringLiteral("close"), QStringLiteral("Cancel"), 26, 12, m_box);
    setStyleClass(m_cancel, {QStringLiteral("icon-btn"), QStringLiteral("sm")});
    connect(m_cancel, &QAbstractButton::clicked, this, &AddForm::close);
    row->addWidget(m_cancel);

    m_problem = new QLabel(this);
    m_problem->setTextFormat(Qt::PlainText);
    setStyleClass(m_problem, {QStringLiteral("inline-add-problem")});
    m_problem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_problem->hide();
    // Typing anything clears a shown problem.
    connect(m_field, &QLineEdit::textEdited, this, [this] { showProblem(QString()); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4); // the form's margin
    outer->setSpacing(4);
    outer->addWidget(m_box);
    outer->addWidget(m_problem);

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(120);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(easeOut());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        m_opacity->setOpacity(t);
        // The base sizeHint() is used because the override is capped by maximumHeight(), which
        // would feed the current cap back in and keep the height from growing.
        setMaximumHeight(int(t * QWidget::sizeHint().height()));
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_open)
            hide();
        else
            setMaximumHeight(QWIDGETSIZE_MAX); // room for a problem line shown later
    });
    // The form starts transparent, with zero height and hidden, so the first open grows it from
    // nothing.
    setMaximumHeight(0);
    hide();
}

// Capping the hint by the animated maximum height makes the enclosing layout give the form only
// the room it has grown to.
QSize AddForm::sizeHint() const {
    const QSize natural = QWidget::sizeHint();
    return {natural.width(), qMin(natural.height(), maximumHeight())};
}

void AddForm::open(Kind kind) {
    m_kind = kind;
    const bool note = kind == Kind::Note;
    m_icon->setPixmap(iconPixmap(note ? QStringLiteral("document") : QStringLiteral("folder-open"),
                                 color::tx3, 13, devicePixelRatioF()));
    m_field->setPlaceholderText(note ? QStringLiteral("Note name…")
                                     : QStringLiteral("Folder name…"));
    // Called while already open, only the kind, icon and placeholder change; the typed text stays
    // and focus still returns to the field.
    if (!m_open) {
        m_open = true;
        m_field->clear();
        showProblem(QString());
        show();
        animate(QAbstractAnimation::Forward);
        emit openChanged(true);
    }
    m_field->setFocus(Qt::OtherFocusReason);
}

void AddForm::close() {
    if (!m_open)
        return;
    m_open = false;
    animate(QAbstractAnimation::Backward);
    emit openChanged(false);
}

void AddForm::showProblem(const QString& text) {
    // One line: a long reason is cut, and the whole of it is a hover away.
    const int room = qMax(0, width() - 8);
    m_problem->setText(m_problem->fontMetrics().elidedText(text, Qt::ElideRight, room));
    m_problem->setToolTip(text);
    m_problem->setVisible(!text.isEmpty());
}

QString AddForm::problem() const {
    // The tool tip holds the full text, while the label may show it elided.
    return m_problem->toolTip();
}

void AddForm::submit() {
    const QString name = m_field->text().trimmed();
    // A blank name is ignored without a message.
    if (name.isEmpty())
        return;
    const QString refused = nameProblem(name);
    if (!refused.isEmpty()) {
        showProblem(refused);
        return;
    }
    emit submitted(m_kind, name);
}

void AddForm::animate(QAbstractAnimation::Direction direction) {
    m_animation->setDirection(direction);
    // A running animation is not restarted but turned around, so an open interrupted by a close
    // shrinks from where it was.
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

void AddForm::finishAnimation() {
    if (m_animation->state() != QAbstractAnimation::Running)
        return;
    // Jumps to the end the animation is heading for, so the opacity and height take their final
    // values at once.
    m_animation->setCurrentTime(
        m_animation->direction() == QAbstractAnimation::Forward ? m_animation->duration() : 0);
    m_animation->stop();
    if (!m_open)
        hide();
}

bool AddForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            submit();
            // Returning true keeps the key from reaching the line edit.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && m_open && m_field->text().isEmpty()) {
        // A menu that opens (Edit › Paste) borrows the focus and gives it back.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Text already typed keeps the form open when the field loses focus.
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            close();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zorel::ui
