#pragma once

#include "editor/format/detail/html_tree.h"

#include <QByteArray>

namespace zorel::editor::format {

// An HTML parser turns the C1 controls (U+0080 to U+009F) into U+FFFD where they stand, and
// reads a reference to one as a windows-1252 character: no form of them passes through it.
// A note's HTML gives them to the parser as stand-ins from the Private Use Area (U+F780 to
// U+F79F), which the parsed tree turns back. A note that holds a character of that range
// itself keeps its C1 controls as the parser reads them.

// Replaces the C1 controls in the HTML by their stand-ins; whether it did.
bool replaceC1ControlsByStandIns(QByteArray& utf8Html);

// Turns the stand-ins in the tree's text and attribute values back into C1 controls.
void restoreC1Controls(HtmlTree& tree);

} // namespace zorel::editor::format
