#pragma once

#include <QMainWindow>

#include <memory>

namespace zorel::host {

class HostRuntime;

// The one window of the application. Files and folders dropped on it are granted in the
// path scope; the drop does nothing else.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(std::shared_ptr<HostRuntime> runtime, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::shared_ptr<HostRuntime> m_runtime;
};

} // namespace zorel::host
