/*
 * Draws a settings overlay on top of its parent. The overlay covers the whole parent, dims it with
 * translucent black and centres a modal that holds a tab column and a stack of three pages. open()
 * fills in the vault path, selects General and sizes the overlay to the parent. The close button,
 * a click outside the modal or close() hides the overlay and emits closed. Page values double as
 * indices into the page stack, the tab list and the titles array, so all three must stay in
 * General, Appearance, Hotkeys order.
 */
#include "ui/workspace/settings_window.h"

#include "ui/common/elided_label.h"
#include "ui/common/icon_button.h"
#include "ui/theme/icons.h"
#include "ui/theme/shortcut_text.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorel::ui {

using namespace theme;

namespace {

// Every text of the window stays on one line; in a small window it is cut with an ellipsis,
// a path in its middle so that both its start and the vault's name stay readable.
ElidedLabel* styledLabel(const QString& text, const char* styleClass, QWidget* parent,
                         Qt::TextElideMode mode = Qt::ElideRight) {
    auto* label = new ElidedLabel(text, mode, parent);
    setStyleClass(label, {QString::fromLatin1(styleClass)});
    return label;
}

// The last row of a page has no rule under it.
enum class RowPlace { Inner, Last };

// A row of a settings page: label and description on the left, a value chip on the right.
QWidget* settingRow(const QString& label, const QString& description, QLabel* value,
                    RowPlace place, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(row, {QStringLiteral("setting-row")});
    // is-last is set on every row, including the false case, so the style sheet can draw or drop
    // the rule below each row.
    setState(row, "is-last", place == RowPlace::Last);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 14, 0, 14);
    layout->setSpacing(16);
    auto* info = new QVBoxLayout;
    info->setSpacing(3);
    info->addWidget(styledLabel(label, "setting-info-label", row));
    info->addWidget(styledLabel(description, "setting-info-desc", row));
    layout->addLayout(info, 1);
    // The value label may arrive without a parent; the row adopts it here.
    value->setParent(row);
    // The Maximum width keeps the chip at its size hint, while the info column, with stretch 1,
    // takes the rest of the row.
    value->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    layout->addWidget(value, 0, Qt::AlignVCenter);
    return row;
}

QWidget* pageOf(const QList<QWidget*>& rows, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* row : rows)
        column->addWidget(row);
    // The stretch keeps the rows at the top of a page that is taller than they are.
    column->addStretch();
    return page;
}

} // namespace

SettingsWindow::SettingsWindow(QWidget* parent) : QWidget(parent) {
    setStyleClass(this, {QStringLiteral("settings-overlay")});
    // The overlay starts hidden; only open() shows it.
    hide();

    m_modal = new QWidget(this);
    m_modal->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(m_modal, {QStringLiteral("settings-modal")});
    auto* shadow = new QGraphicsDropShadowEffect(m_modal);
    shadow->setBlurRadius(120);
    shadow->setOffset(0, 48);
    shadow->setColor(QColor(0, 0, 0, 230));
    m_modal->setGraphicsEffect(shadow);

    auto* content = new QWidget(m_modal);
    setStyleClass(content, {QStringLiteral("settings-content")});
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(36, 32, 36, 32);
    contentColumn->setSpacing(16);
    auto* header = new QHBoxLayout;
    m_title = styledLabel(QStringLiteral("General"), "settings-content-title", content);
    header->addWidget(m_title, 1);
    m_close = new IconButton(QStringLiteral("close"), QString(), 26, 18, content);
    m_close->setRestingColor(color::tx2);
    header->addWidget(m_close);
    // The close button goes through close(), so closed is emitted the same way as for a click
    // outside the modal.
    connect(m_close, &QAbstractButton::clicked, this, &SettingsWindow::close);
    contentColumn->addLayout(header);

    m_pages = new QStackedWidget(content);
    // The insertion order must match the Page values, because showPage uses int(page) as the stack
    // index.
    m_pages->addWidget(buildGeneralPage());
    m_pages->addWidget(buildAppearancePage());
    m_pages->addWidget(buildHotkeysPage());
    contentColumn->addWidget(m_pages, 1);

    auto* modalRow = new QHBoxLayout(m_modal);
    modalRow->setContentsMargins(0, 0, 0, 0);
    modalRow->setSpacing(0);
    modalRow->addWidget(buildNavigation());
    modalRow->addWidget(content, 1);

    // The parent must be non-null. Its resizes are watched so the overlay can follow its size
    // while visible.
    parent->installEventFilter(this);
}

QWidget* SettingsWindow::buildNavigation() {
    auto* navigation = new QWidget(m_modal);
    navigation->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(navigation, {QStringLiteral("settings-sidebar")});
    navigation->setFixedWidth(190);
    auto* column = new QVBoxLayout(navigation);
    column->setContentsMargins(12, 24, 12, 24);
    column->setSpacing(2);
    auto* title = styledLabel(QStringLiteral("Settings"), "settings-sidebar-title", navigation);
    title->setContentsMargins(10, 0, 0, 10);
    column->addWidget(title);

    const struct {
        const char* icon;
        const char* label;
        Page page;
    } entries[] = {{"shield", "General", Page::General},
                   {"palette", "Appearance", Page::Appearance},
                   {"keyboard", "Hotkeys", Page::Hotkeys}};
    for (const auto& entry : entries) {
        auto* tab = new QPushButton(QString::fromLatin1(entry.label), navigation);
        setStyleClass(tab, {QStringLiteral("settings-tab")});
        // The icon name is kept as a property so that showPage can redraw the icon in the active
        // or resting colour.
        tab->setProperty("icon-name", QString::fromLatin1(entry.icon));
        tab->setIconSize(QSize(15, 15));
        tab->setCursor(Qt::PointingHandCursor);
        // NoFocus keeps a tab click from taking the keyboard focus.
        tab->setFocusPolicy(Qt::NoFocus);
        const Page target = entry.page;
        connect(tab, &QPushButton::clicked, this, [this, target] { showPage(target); });
        column->addWidget(tab);
        m_tabs.append(tab);
    }
    column->addStretch();
    return navigation;
}

QWidget* SettingsWindow::buildGeneralPage() {
    // Created without a parent; settingRow adopts it into its row.
    m_vaultLocation = styledLabel(QStringLiteral("—"), "setting-value", nullptr, Qt::ElideMiddle);
    setState(m_vaultLocation, "mono", true);
    m_vaultLocation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return pageOf(
        {settingRow(QStringLiteral("Vault Location"),
                    QStringLiteral("Directory where your notes are stored."), m_vaultLocation,
                    RowPlace::Inner, m_modal),
         settingRow(QStringLiteral("Auto-save"),
                    QStringLiteral("Notes save automatically as you type (400ms debounce)."),
                    styledLabel(QStringLiteral("Enabled"), "setting-value", nullptr),
                    RowPlace::Last, m_modal)},
        m_modal);
}

QWidget* SettingsWindow::buildAppearancePage() {
    return pageOf(
        {settingRow(QStringLiteral("Theme"), QStringLiteral("Visual style."),
                    styledLabel(QStringLiteral("Dark (Tarnelle)"), "setting-value", nullptr),
                    RowPlace::Last, m_modal)},
        m_modal);
}

QWidget* SettingsWindow::buildHotkeysPage() {
    const QList<QPair<QString, QString>> hotkeys{
        {QStringLiteral("Search / Command Palette"), QStringLiteral("K")},
        {QStringLiteral("Toggle Sidebar"), QStringLiteral("B")},
        {QStringLiteral("Switch to Editor"), QStringLiteral("E")},
        {QStringLiteral("Switch to Graph"), QStringLiteral("G")},
        {QStringLiteral("New Note"), QStringLiteral("N")},
        {QStringLiteral("Close Tab"), QStringLiteral("W")}};
    QList<QWidget*> rows;
    for (qsizetype i = 0; i < hotkeys.size(); ++i) {
        auto* row = new QWidget(m_modal);
        row->setAttribute(Qt::WA_StyledBackground);
        setStyleClass(row, {QStringLiteral("setting-row"), QStringLiteral("hotkey-row")});
        // Only the sixth row, where i equals 5, is marked last.
        setState(row, "is-last", i == hotkeys.size() - 1);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 12, 0, 12);
        layout->setSpacing(4);
        layout->addWidget(styledLabel(hotkeys[i].first, "hotkey-action", row), 1);
        // Each row gets two key chips, the command key and the letter: "⌘" and "K" on macOS,
        // "Ctrl" and "K" elsewhere.
        for (const QString& key : {commandKeyText(), hotkeys[i].second}) {
            QLabel* chip = styledLabel(key, "hotkey-key", row);
            setState(chip, "mono", true);
            chip->setAlignment(Qt::AlignCenter);
            layout->addWidget(chip);
        }
        rows.append(row);
    }
    return pageOf(rows, m_modal);
}

void SettingsWindow::open(const QString& vaultPath) {
    // An empty path shows a dash rather than an empty chip.
    m_vaultLocation->setFullText(vaultPath.isEmpty() ? QStringLiteral("—") : vaultPath);
    showPage(Page::General);
    // The overlay is sized to the parent before placeModal, which centres the modal from this
    // widget's own size. raise then puts the overlay above the parent's other children.
    setGeometry(parentWidget()->rect());
    placeModal();
    raise();
    show();
}

void SettingsWindow::close() {
    // Only a visible overlay hides and emits closed, so calling close() again emits nothing.
    if (!isVisible())
        return;
    hide();
    emit closed();
}

void SettingsWindow::showPage(Page page) {
    m_page = page;
    const int index = int(page);
    m_pages->setCurrentIndex(index);
    // Indexed by int(page), in the same order as the pages and the tabs.
    static const char* titles[] = {"General", "Appearance", "Hotkeys"};
    m_title->setFullText(QString::fromLatin1(titles[index]));
    for (int i = 0; i < m_tabs.size(); ++i) {
        auto* tab = static_cast<QPushButton*>(m_tabs[i]);
        const bool active = i == index;
        // Every tab is updated. Only the tab at the page's index is active and drawn in the accent
        // colour; the others are drawn in tx2.
        setState(tab, "is-active", active);
        tab->setIcon(
            QIcon(iconPixmap(tab->property("icon-name").toString(),
                             active ? color::accent : color::tx2, 15, devicePixelRatioF())));
    }
}

QString SettingsWindow::vaultLocationText() const {
    return m_vaultLocation->fullText();
}

QString SettingsWindow::shownVaultLocation() const {
    return m_vaultLocation->text();
}

void SettingsWindow::placeModal() {
    // The modal takes 90% of the overlay, up to 780 by 580, and is centred. A 1000 by 700 overlay
    // gives 780 by 580 at (110, 60); a 600 by 400 one gives 540 by 360 at (30, 20).
    const int width = qMin(780, int(this->width() * 0.9));
    const int height = qMin(580, int(this->height() * 0.9));
    m_modal->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void SettingsWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Covers the whole overlay with black at alpha 191 of 255, over the parent's content.
    painter.fillRect(rect(), QColor(0, 0, 0, 0xbf));
}

void SettingsWindow::mousePressEvent(QMouseEvent* event) {
    // The press position is in overlay coordinates, the same coordinates as the modal's geometry,
    // since the modal is a direct child.
    if (!m_modal->geometry().contains(event->position().toPoint()))
        close();
    // Accepted in every case, so presses on the overlay never propagate to the parent.
    event->accept();
}

void SettingsWindow::resizeEvent(QResizeEvent*) {
    // Recentres the modal whenever the overlay's size changes, including when eventFilter makes it
    // follow the parent.
    placeModal();
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    // While hidden, parent resizes are skipped; open() takes the parent's rect again when it shows
    // the overlay. The event is passed on and never consumed.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace zorel::ui
