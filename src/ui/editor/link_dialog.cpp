/*
 * Implements a modal link prompt as a child widget covering the whole window rather than as a
 * separate top-level dialog. open() fills the fields and snapshots the window's other visible
 * children into a pixmap. It blurs that pixmap through a QGraphicsScene with a blur effect, sizes
 * the dialog to the window and centres the box. paintEvent draws that backdrop under a dark tint,
 * and an event filter on the window retakes the snapshot and recentres on resize while open.
 * Insert reads both fields, closes, then emits confirmed; Cancel and a press outside the box only
 * close.
 */
#include "ui/editor/link_dialog.h"

#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorel::ui {

using namespace theme;

namespace {

constexpr int boxWidth = 360;
constexpr int blurRadius = 4;
const QColor dimming(0, 0, 0, 0x99);

QLabel* label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    setStyleClass(label, {QStringLiteral("modal-label")});
    return label;
}

QLineEdit* field(const QString& placeholder, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    setStyleClass(field, {QStringLiteral("modal-input")});
    field->setPlaceholderText(placeholder);
    return field;
}

QPushButton* actionButton(const QString& text, const QString& kind, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    setStyleClass(button, {QStringLiteral("modal-btn"), kind});
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

QPixmap blurred(const QPixmap& source) {
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(source);
    auto* blur = new QGraphicsBlurEffect;
    // The radius is scaled by the pixmap's device pixel ratio, so at ratio 2 the 4-unit radius
    // becomes 8 device pixels and looks the same size on screen.
    blur->setBlurRadius(blurRadius * source.devicePixelRatio());
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    // Sized in device pixels like the source, and rendered with identical source and target rects
    // so the copy is 1:1; the ratio is set only afterwards.
    QPixmap result(source.size());
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        const QRectF pixels(QPointF(), source.size());
        scene.render(&painter, pixels, pixels);
    }
    result.setDevicePixelRatio(source.devicePixelRatio());
    return result;
}

} // namespace

LinkDialog::LinkDialog(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("modal-backdrop"));
    setStyleClass(this, {QStringLiteral("modal-backdrop")});
    // paintEvent covers the whole area with the backdrop and tint, so no system background is
    // needed.
    setAttribute(Qt::WA_NoSystemBackground);

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("modal-box"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(m_box, {QStringLiteral("modal-box")});
    m_box->setFixedWidth(boxWidth);

    auto* title = new QLabel(QStringLiteral("Insert Link"), m_box);
    setStyleClass(title, {QStringLiteral("modal-title")});
    m_address = field(QStringLiteral("https://..."), m_box);
    m_text = field(QStringLiteral("Link label"), m_box);

    auto* actions = new QWidget(m_box);
    setStyleClass(actions, {QStringLiteral("modal-actions")});
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    actionRow->addStretch(1);
    m_cancel = actionButton(QStringLiteral("Cancel"), QStringLiteral("secondary"), actions);
    m_insert = actionButton(QStringLiteral("Insert"), QStringLiteral("primary"), actions);
    actionRow->addWidget(m_cancel);
    actionRow->addWidget(m_insert);

    auto* column = new QVBoxLayout(m_box);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addWidget(title);
    column->addSpacing(16);
    column->addWidget(label(QStringLiteral("URL"), m_box));
    column->addSpacing(6);
    column->addWidget(m_address);
    column->addSpacing(14);
    column->addWidget(label(QStringLiteral("Display text (optional)"), m_box));
    column->addSpacing(6);
    column->addWidget(m_text);
    column->addSpacing(20);
    column->addWidget(actions);

    connect(m_cancel, &QPushButton::clicked, this, &LinkDialog::close);
    connect(m_insert, &QPushButton::clicked, this, [this] {
        const QString address = m_address->text();
        const QString text = m_text->text();
        // The field values are read before close(), and confirmed is emitted after the dialog is
        // hidden, so a handler already sees it closed.
        close();
        emit confirmed(address, text);
    });
    // Installed on the window so eventFilter sees the window's resizes.
    window->installEventFilter(this);
    hide();
}

void LinkDialog::open(const QString& address) {
    m_address->setText(address.isEmpty() ? QStringLiteral("https://") : address);
    m_text->clear();
    // The snapshot is taken while the dialog is still hidden, and it also skips the dialog itself
    // by identity.
    takeBackdrop();
    cover();
    show();
    raise();
    m_address->setFocus(Qt::OtherFocusReason);
}

void LinkDialog::close() {
    // On a hidden dialog close() does nothing, so closed is emitted at most once per opening.
    if (!isVisible())
        return;
    hide();
    m_backdrop = QPixmap();
    emit closed();
}

// The window as it stands under the dialog, blurred once: nothing under the dialog can
// change while it is open.
void LinkDialog::takeBackdrop() {
    QWidget* window = parentWidget();
    // Sized in device pixels and marked with the ratio: an 800×600 window at ratio 2 gives a
    // 1600×1200 shot that paints at 800×600.
    QPixmap shot(window->size() * window->devicePixelRatioF());
    shot.setDevicePixelRatio(window->devicePixelRatioF());
    // Filled first, so any area that no child covers is not transparent.
    shot.fill(color::bg0);
    {
        QPainter painter(&shot);
        for (QObject* child : window->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // Only visible, non-window children are drawn, each at its own position within the
            // window.
            if (!widget || widget == this || !widget->isVisible() || widget->isWindow())
                continue;
            widget->render(&painter, widget->pos());
        }
    }
    m_backdrop = blurred(shot);
}

void LinkDialog::cover() {
    // Covers the parent's whole rect and centres the box at its natural height. For example, a
    // 1000×700 window and a 360×300 box place the box at (320, 200).
    setGeometry(parentWidget()->rect());
    m_box->adjustSize();
    m_box->move((width() - m_box->width()) / 2, (height() - m_box->height()) / 2);
}

bool LinkDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only while visible; resizes while hidden are ignored, and the next open() takes a fresh
    // snapshot anyway.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        takeBackdrop();
        cover();
    }
    return QWidget::eventFilter(watched, event);
}

void LinkDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(0, 0, m_backdrop);
    painter.fillRect(rect(), dimming);
}

void LinkDialog::mousePressEvent(QMouseEvent* event) {
    // Accepted so the press goes no further up to the window behind the dialog.
    event->accept();
    // Presses inside the box that land on no child also arrive here and leave the dialog open.
    if (!m_box->geometry().contains(event->position().toPoint()))
        close();
}

void LinkDialog::keyPressEvent(QKeyEvent* event) {
    // Nothing under the dialog reacts to keys typed into it.
    event->accept();
}

} // namespace zorel::ui
