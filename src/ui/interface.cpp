#include "ui/interface.h"

#include "store/vault_store.h"
#include "ui/workspace/workspace.h"

#include <QVBoxLayout>

#include <memory>

namespace zorel::ui {

namespace {

// Owns the store for as long as the window lives; the workspace inside it goes first.
class InterfaceRoot : public QWidget {
public:
    InterfaceRoot(host::HostServices& host, QWidget* parent)
        : QWidget(parent), m_store(std::make_unique<store::VaultStore>(
                               host, std::make_unique<store::SettingsFavoritesStorage>())) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_workspace = new Workspace(*m_store, host, this);
        layout->addWidget(m_workspace);
    }
    ~InterfaceRoot() override { delete m_workspace; }

private:
    std::unique_ptr<store::VaultStore> m_store;
    Workspace* m_workspace;
};

} // namespace

QWidget* createInterface(host::HostServices& host, QWidget* window) {
    return new InterfaceRoot(host, window);
}

} // namespace zorel::ui
