#pragma once

// The inline rules of typing, applied to every occurrence in pasted content, and links for
// the addresses in it.

#include "editor/model/node.h"

namespace zorel::editor::commands {

// The content with, in every text block outside code blocks and outside inline code,
// "**"/"__" bold, "*"/"_" italic, "~~" strike and "`" inline code losing their delimiters
// and marking their text, and each address that may be linked automatically linked. Blocks
// without such text are shared, not copied.
Fragment withPasteRules(const Fragment& content);

} // namespace zorel::editor::commands
