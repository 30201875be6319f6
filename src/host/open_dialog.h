#pragma once

#include "host/host_services.h"

#include <QPointer>
#include <QWidget>

namespace zorel::host {

// Shows the open panel and answers with the picked paths (empty when cancelled).
class OpenDialogPresenter {
public:
    virtual ~OpenDialogPresenter() = default;
    virtual QCoro::Task<QStringList> pick(DialogOptions options) = 0;
};

// The platform's open panel, as a sheet of the given window where the platform has sheets.
class FileDialogPresenter : public OpenDialogPresenter {
public:
    explicit FileDialogPresenter(QWidget* window = nullptr) : m_window(window) {}
    void setWindow(QWidget* window) { m_window = window; }
    QCoro::Task<QStringList> pick(DialogOptions options) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace zorel::host
