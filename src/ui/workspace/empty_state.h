#pragma once

#include <QWidget>

namespace zorel::ui {

// Shown in the editor column while no tab is active.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    explicit EmptyState(QWidget* parent = nullptr);
};

} // namespace zorel::ui
