#pragma once

#include <QByteArray>

namespace zorel::editor::format {

// cmark-gfm gives every row of a table as many cells as its delimiter row has columns, so a
// delimiter row of thousands of columns above many short rows makes millions of empty cells:
// ten kilobytes of it would take seconds and a gigabyte to read. A table whose cells would
// far outnumber its bytes has its delimiter row spoilt by one backslash, so that it reads
// as the paragraph text it is written as; every other text is returned as it is.
QByteArray withoutCostlyTables(const QByteArray& utf8);

} // namespace zorel::editor::format
