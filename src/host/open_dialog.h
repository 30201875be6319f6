#pragma once

#include "host/open_dialog_presenter.h"

#include <QPointer>
#include <QWidget>

namespace zorel::host {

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
