#pragma once

#include <QStringList>

namespace zorel::cli {

// zorel-cli layout [--mini] [--ticks N]: lays out graph JSON read from stdin as a graph
// view would and prints the node positions as JSON.
int runLayoutCommand(const QStringList& arguments);

} // namespace zorel::cli
