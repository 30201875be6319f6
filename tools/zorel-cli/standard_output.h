#pragma once

#include <QByteArrayView>

namespace zorel::cli {

// Writes all of `bytes` to standard output, straight to the file descriptor: false when the
// system refuses (a closed pipe, a full disk).
bool writeStandardOutput(QByteArrayView bytes);

} // namespace zorel::cli
