/*
 * Builds the sidebar's three stacked parts and keeps them in step with the vault store. The header
 * buttons open the add form, and its submission goes to submit. Store changes and the form opening
 * or closing both go through render. render pushes the files and the active tab to the tree and
 * picks between the tree and the empty hint. Open and favourite requests from the tree go to the
 * store without waiting for a result. Creation waits, so the form can close or explain.
 */
#include "ui/sidebar/sidebar.h"

#include "async/detach.h"
#include "store/vault_store.h"
#include "ui/common/icon_button.h"
#include "ui/sidebar/add_form.h"
#include "ui/sidebar/file_tree.h"
#include "ui/theme/shortcut_text.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zorel::ui {

using namespace theme;

namespace {

// "/home/me/Notes" gives "Notes"; a path without a slash comes back whole.
QString lastSegment(const QString& path) {
    return path.section(u'/', -1);
}

} // namespace

Sidebar::Sidebar(store::VaultStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleClass(this, {QStringLiteral("sidebar")});
    setFixedWidth(size::sidebarW);

    auto* header = new QWidget(this);
    header->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(header, {QStringLiteral("sidebar-header")});
    header->setFixedHeight(44);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 0, 10, 1);
    headerRow->setSpacing(2);
    m_vaultName = new QLabel(header);
    m_vaultName->setTextFormat(Qt::PlainText);
    setStyleClass(m_vaultName, {QStringLiteral("sidebar-vault-name")});
    // An Ignored width lets a long vault name shrink and be cut instead of widening the
    // fixed-width header. The name's stretch of 1 gives it the space the buttons leave.
    m_vaultName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    headerRow->addWidget(m_vaultName, 1);
    m_newNote = new IconButton(
        QStringLiteral("plus"),
        titleWithShortcut(QStringLiteral("New note"), QKeySequence(Qt::CTRL | Qt::Key_N)), 26, 14,
        header);
    m_newFolder =
        new IconButton(QStringLiteral("folder-plus"), QStringLiteral("New folder"), 26, 14, header);
    for (IconButton* button : {m_newNote, m_newFolder}) {
        setStyleClass(button, {QStringLiteral("icon-btn"), QStringLiteral("sm")});
        headerRow->addWidget(button);
    }

    auto* scrollArea = new QWidget(this);
    auto* scrollColumn = new QVBoxLayout(scrollArea);
    scrollColumn->setContentsMargins(0, 0, 0, 0);
    scrollColumn->setSpacing(0);
    m_form = new AddForm(scrollArea);
    scrollColumn->addWidget(m_form);
    m_tree = new FileTree(scrollArea);
    scrollColumn->addWidget(m_tree, 1);
    m_emptyHint = new QLabel(scrollArea);
    // Rich text is needed for the bold plus sign in the hint.
    m_emptyHint->setTextFormat(Qt::RichText);
    m_emptyHint->setText(QStringLiteral("No notes yet. Press <b>+</b> to create one."));
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_emptyHint->setContentsMargins(14, 20, 14, 20);
    setStyleClass(m_emptyHint, {QStringLiteral("sidebar-empty-hint")});
    scrollColumn->addWidget(m_emptyHint);
    scrollColumn->addStretch(0);

    auto* graphPanel = new QWidget(this);
    graphPanel->setAttribute(Qt::WA_StyledBackground);
    setStyleClass(graphPanel, {QStringLiteral("local-graph-panel")});
    graphPanel->setFixedHeight(200);
    auto* graphColumn = new QVBoxLayout(graphPanel);
    graphColumn->setContentsMargins(0, 1, 0, 0);
    graphColumn->setSpacing(0);
    auto* graphLabel = new QLabel(QStringLiteral("Local Graph").toUpper(), graphPanel);
    setStyleClass(graphLabel, {QStringLiteral("local-graph-label")});
    graphLabel->setContentsMargins(12, 8, 12, 4);
    graphColumn->addWidget(graphLabel);
    m_graphCanvas = new QWidget(graphPanel);
    setStyleClass(m_graphCanvas, {QStringLiteral("local-graph-canvas")});
    graphColumn->addWidget(m_graphCanvas, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 1, 0); // the 1 px line on the right
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(scrollArea, 1);
    column->addWidget(graphPanel);

    connect(m_newNote, &QAbstractButton::clicked, this,
            [this] { m_form->open(AddForm::Kind::Note); });
    connect(m_newFolder, &QAbstractButton::clicked, this,
            [this] { m_form->open(AddForm::Kind::Folder); });
    connect(m_form, &AddForm::submitted, this, &Sidebar::submit);
    // Whether the form is open decides between the hint and the tree, so each open or close
    // re-renders.
    connect(m_form, &AddForm::openChanged, this, [this] { render(m_store.state()); });
    connect(m_tree, &FileTree::openRequested, this, [this](const QString& path) {
        async::detach(m_store.openFile(path)); // the store outlives the view
    });
    connect(m_tree, &FileTree::favoriteToggleRequested, this,
            [this](const QString& path) { m_store.toggleFavorite(path); });

    // The subscription lasts as long as m_subscription. Only the new state is used; the previous
    // one is ignored.
    m_subscription = m_store.subscribe(
        [this](const store::VaultState& next, const store::VaultState&) { render(next); });
    // Renders the current state at once rather than waiting for the first change.
    render(m_store.state());
}

void Sidebar::render(const store::VaultState& state) {
    m_vaultName->setText(state.vaultPath ? lastSegment(*state.vaultPath).toUpper() : QString());
    m_tree->setFiles(state.files);
    // No active tab gives an empty path, which clears the highlight and stops any pending reveal.
    m_tree->setActivePath(state.activeTab.value_or(QString()));
    // Until the vault's first scan has answered, an empty tree means nothing yet.
    const bool empty = state.files.isEmpty() && !m_form->isOpen();
    // With no files and the form closed, both parts stay hidden until the scan has answered, then
    // the hint shows. An open form always brings the tree back.
    m_emptyHint->setVisible(empty && m_vaultScanned);
    m_tree->setVisible(!empty);
}

void Sidebar::setVaultScanned(bool scanned) {
    // Repeated values do not re-render.
    if (m_vaultScanned == scanned)
        return;
    m_vaultScanned = scanned;
    render(m_store.state());
}

// The form keeps its text until the operation has finished. It closes when the entry was
// made; otherwise it stays, with the name, and says why, so that a failure never passes for
// a success.
void Sidebar::submit(AddForm::Kind kind, const QString& name) {
    if (m_creating)
        return; // Enter pressed again while the first one is still at work
    // Blocks any further create until this task answers, whatever the name or kind.
    m_creating = true;
    QCoro::Task<host::Status> creating =
        kind == AddForm::Kind::Note ? m_store.createFile(name) : m_store.createFolder(name);
    // The callback runs when the task ends, and this widget is the context object passed with it.
    // The name is captured by value, so the problem line quotes exactly what was tried.
    QCoro::connect(std::move(creating), this, [this, kind, name](const host::Status& created) {
        m_creating = false;
        if (created.ok())
            m_form->close();
        else
            m_form->showProblem(creationProblem(kind, name, created.error()));
    });
}

QString Sidebar::vaultNameText() const {
    return m_vaultName->text();
}

bool Sidebar::isEmptyHintShown() const {
    // isHidden reads the label's own flag, so the answer does not depend on whether the sidebar
    // itself is on screen.
    return !m_emptyHint->isHidden();
}

} // namespace zorel::ui
