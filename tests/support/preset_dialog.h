#pragma once

#include "host/open_dialog_presenter.h"

namespace zorel::testing {

// Answers every open panel with preset paths, as if the user had picked them.
class PresetDialog : public host::OpenDialogPresenter {
public:
    QStringList picks;
    host::DialogOptions lastOptions;
    int shown = 0;

    QCoro::Task<QStringList> pick(host::DialogOptions options) override {
        lastOptions = options;
        ++shown;
        co_return picks;
    }
};

} // namespace zorel::testing
