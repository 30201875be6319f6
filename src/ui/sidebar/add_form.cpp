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

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4); // the form's margin
    outer->addWidget(m_box);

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
        setMaximumHeight(int(t * QWidget::sizeHint().height()));
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_open)
            hide();
    });
    setMaximumHeight(0);
    hide();
}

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
    if (!m_open) {
        m_open = true;
        m_field->clear();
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

void AddForm::animate(QAbstractAnimation::Direction direction) {
    m_animation->setDirection(direction);
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

void AddForm::finishAnimation() {
    if (m_animation->state() != QAbstractAnimation::Running)
        return;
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
            const QString name = m_field->text().trimmed();
            if (!name.isEmpty())
                emit submitted(m_kind, name);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && m_open && m_field->text().isEmpty()) {
        close();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zorel::ui
