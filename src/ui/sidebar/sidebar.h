#pragma once

#include "store/state_container.h"
#include "ui/sidebar/add_form.h"

#include <QWidget>

class QLabel;

namespace zorel::store {
class VaultStore;
}

namespace zorel::ui {

class FileTree;
class IconButton;

// The vault's sidebar: the header with the vault name and the two add buttons, the add
// form, the file tree (or a hint while the vault has no entries) and the "Local Graph"
// panel at the bottom. It lives while the sidebar is shown; a new one starts collapsed.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    explicit Sidebar(store::VaultStore& store, QWidget* parent = nullptr);

    FileTree* tree() const { return m_tree; }
    AddForm* addForm() const { return m_form; }
    IconButton* newNoteButton() const { return m_newNote; }
    IconButton* newFolderButton() const { return m_newFolder; }
    QString vaultNameText() const;
    // The hint for a vault without entries shows only once the vault's first scan has
    // answered; before that an empty tree only means that the scan is still running.
    void setVaultScanned(bool scanned);
    bool isEmptyHintShown() const;
    // Where the small graph view goes.
    QWidget* localGraphCanvas() const { return m_graphCanvas; }

private:
    void render(const store::VaultState& state);
    void submit(AddForm::Kind kind, const QString& name);

    store::VaultStore& m_store;
    store::Subscription m_subscription;
    QLabel* m_vaultName;
    IconButton* m_newNote;
    IconButton* m_newFolder;
    AddForm* m_form;
    FileTree* m_tree;
    QLabel* m_emptyHint;
    QWidget* m_graphCanvas;
    bool m_vaultScanned = false;
    bool m_creating = false;
};

} // namespace zorel::ui
