#pragma once

// Automatic links: an address typed before white space becomes a link.

#include "editor/model/transaction.h"

namespace zorel::editor::commands {

// For each range the transaction changed whose text ends in white space (a typed space, a
// split block), links the last word before that white space when it is one address (or
// one in parentheses or brackets) that passes the link address check and the host test.
// Text in code and text that already carries a link are left alone.
void linkTypedAddresses(Transaction& tr);

// Whether an address found in text may become a link by itself (typed or pasted).
struct FoundLink;
bool mayLinkAutomatically(const FoundLink& link);

// Whether any text in the range carries a link or is code, where no automatic link goes.
bool holdsLinkOrCode(const Node& doc, int from, int to);

} // namespace zorel::editor::commands
