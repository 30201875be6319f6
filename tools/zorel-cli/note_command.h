#pragma once

#include <QStringList>

namespace zorel::cli {

// zorel-cli note fmt|doc|html: reads a note's markdown from stdin and prints it as Zorel
// writes it back, as the document's JSON form, or as the document's HTML.
int runNoteCommand(const QStringList& arguments);

} // namespace zorel::cli
