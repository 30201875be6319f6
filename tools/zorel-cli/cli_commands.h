#pragma once

#include <QStringList>

namespace zorel::cli {

// Runs the command named by `arguments` (the process arguments without the program name)
// and returns the exit status.
int runCommand(const QStringList& arguments);

} // namespace zorel::cli
