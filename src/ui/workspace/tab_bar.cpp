/*
 * Keeps a row of TabItem widgets inside a frameless scroll area with both bars hidden, followed by
 * the new-note button and a stretch. showTabs matches the requested list against the existing
 * items by path: it reuses matching widgets, creates and wires new ones, and deletes the rest. It
 * then places the items in order at the front of the row and scrolls the active one into view.
 * Wheel events on the viewport are filtered, so wheel input moves the hidden horizontal bar.
 */
#include "ui/workspace/tab_bar.h"

#include "ui/common/icon_button.h"
#include "ui/theme/shortcut_text.h"
#include "ui/theme/theme.h"
#include "ui/workspace/tab_item.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace zorel::ui {

TabBar::TabBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    theme::setStyleClass(this, {QStringLiteral("tab-bar")});
    setFixedHeight(38);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The filter sits on the viewport because that is where the scroll area receives wheel events;
    // eventFilter takes them over.
    m_scroll->viewport()->installEventFilter(this);

    m_strip = new QWidget(m_scroll);
    theme::setStyleClass(m_strip, {QStringLiteral("tab-strip")});
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_newNote = new IconButton(
        QStringLiteral("plus"),
        theme::titleWithShortcut(QStringLiteral("New note"), QKeySequence(Qt::CTRL | Qt::Key_N)),
        37, 14, m_strip, 100);
    theme::setStyleClass(m_newNote, {QStringLiteral("icon-btn"), QStringLiteral("tab-new")});
    connect(m_newNote, &QAbstractButton::clicked, this, &TabBar::newNoteRequested);
    m_row->addWidget(m_newNote);
    // The stretch after the button keeps the tabs and the button packed at the left when together
    // they are narrower than the view.
    m_row->addStretch();
    m_scroll->setWidget(m_strip);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1); // the 1 px line below stays visible
    layout->addWidget(m_scroll);
}

void TabBar::showTabs(const QList<TabView>& tabs, const QString& activePath) {
    QList<TabItem*> kept;
    for (const TabView& tab : tabs) {
        TabItem* item = nullptr;
        // Matching is by path only, with a linear scan of the current items for each requested
        // tab.
        for (TabItem* existing : m_items) {
            if (existing->path() == tab.path) {
                item = existing;
                break;
            }
        }
        if (!item) {
            item = new TabItem(tab.path, tab.label, m_strip);
            connect(item, &TabItem::activated, this, &TabBar::tabActivated);
            connect(item, &TabItem::closeRequested, this, &TabBar::tabCloseRequested);
        }
        item->setLabel(tab.label);
        item->setActive(tab.path == activePath);
        kept.append(item);
    }
    for (TabItem* old : m_items) {
        // deleteLater defers destruction to the event loop, so an item whose own signal may have
        // led to this call is not destroyed while still on the call stack.
        if (!kept.contains(old))
            old->deleteLater();
    }
    // Each kept item is inserted at its index in `tabs`, so the row order follows the list and the
    // button and stretch stay after the last tab; show() makes newly created items visible at
    // once.
    for (int i = 0; i < kept.size(); ++i) {
        m_row->insertWidget(i, kept[i]);
        kept[i]->show();
    }
    m_items = kept;
    scrollToActive();
}

void TabBar::scrollToActive() {
    for (TabItem* item : m_items) {
        if (item->isActive()) {
            // adjustSize first, so the strip's geometry includes any new tabs before
            // ensureWidgetVisible uses it; the zero margins scroll only as far as the tab's own
            // edges.
            m_strip->adjustSize();
            m_scroll->ensureWidgetVisible(item, 0, 0);
        }
    }
}

bool TabBar::eventFilter(QObject* watched, QEvent* event) {
    // A vertical wheel scrolls the strip sideways, as there is no vertical direction here.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // Uses the horizontal delta when there is one, else the vertical delta. A standard notch
        // of 120 moves the bar by 60, and a positive delta (wheel up) moves it left.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar* bar = m_scroll->horizontalScrollBar();
        bar->setValue(bar->value() - step / 2);
        // Returning true stops the scroll area from also handling the event.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zorel::ui
