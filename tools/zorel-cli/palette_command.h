#pragma once

#include <QStringList>

namespace zorel::cli {

// "palette DIR QUERY": opens DIR as a vault with the real store on the real host, builds
// the command palette's entry list and prints its rows for QUERY: "[Section]" for a header,
// the entry's id for a result.
int runPaletteCommand(const QStringList& arguments);

} // namespace zorel::cli
