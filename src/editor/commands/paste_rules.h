#pragma once

// The inline rules of typing, applied to every occurrence in pasted content, and links for
// the addresses in it.

#include "editor/model/transaction.h"

namespace zorel::editor::commands {

// In the text blocks between from and to (positions of the transaction's document), outside
// code: "**"/"__" bold, "*"/"_" italic, "~~" strike and "`" inline code lose their delimiters
// and mark their text, and each address becomes a link.
void applyPasteRules(Transaction& tr, int from, int to);

} // namespace zorel::editor::commands
