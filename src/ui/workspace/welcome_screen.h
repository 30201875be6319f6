#pragma once

#include <QWidget>

namespace zorel::ui {

// Shown until a vault is open: the product name, the subtitle, "Open Vault" and three
// shortcut hints.
class WelcomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeScreen(QWidget* parent = nullptr);

signals:
    void openVaultRequested();
};

} // namespace zorel::ui
