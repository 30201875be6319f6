#pragma once

#include "editor/model/node.h"
#include "editor/model/slice.h"

#include <QString>

namespace zorel::editor::format {

// Reads a note's markdown into a document (block mode). Never fails: any text, however
// malformed, reads as some document with at least one block.
Node readMarkdown(const QString& markdown);

// Reads markdown as content to insert at a selection (inline mode): a leading paragraph is
// opened so that its inline content joins the text around the insertion point.
Slice readMarkdownInline(const QString& markdown);

} // namespace zorel::editor::format
