#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zorel::cli {

// All of standard input, or nothing with `error` set to the system's reason when it cannot
// be read (a folder given as input, for one).
std::optional<QByteArray> readStandardInput(QString& error);

} // namespace zorel::cli
