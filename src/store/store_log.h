#pragma once

#include <QLoggingCategory>

namespace zorel::store {

// The interface's diagnostic error log: one entry per failure, a fixed prefix and the error.
Q_DECLARE_LOGGING_CATEGORY(uiLog)

void logFailure(const char* prefix, const QString& error);

} // namespace zorel::store
