#pragma once

#include <QStringList>

namespace zorel::cli {

// zorel-cli edit [--doc] FILE: reads the note as the editor does, runs the script on stdin
// through the editing session and prints the note's markdown as auto-save would write it
// (or, with --doc, the document JSON with the selection). A bad script line ends the run
// with status 1 and one line naming it.
int runEditCommand(const QStringList& arguments);

} // namespace zorel::cli
