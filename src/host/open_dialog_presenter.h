#pragma once

#include "host/host_services.h"

namespace zorel::host {

// Shows the open panel and answers with the picked paths (empty when cancelled).
class OpenDialogPresenter {
public:
    virtual ~OpenDialogPresenter() = default;
    virtual QCoro::Task<QStringList> pick(DialogOptions options) = 0;
};

} // namespace zorel::host
