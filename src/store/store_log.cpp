/*
 * Defines the log category and writes each failure to it as a critical, unquoted entry.
 */
#include "store/store_log.h"

namespace zorel::store {

Q_LOGGING_CATEGORY(uiLog, "zorel.ui")

void logFailure(const char* prefix, const QString& error) {
    qCCritical(uiLog).noquote() << prefix << error;
}

} // namespace zorel::store
