#pragma once

#include "editor/model/node.h"
#include "editor/model/slice.h"

#include <QString>

namespace zorel::editor::format {

// Reads a note's markdown into a document (block mode). Never fails: any text, however
// malformed, reads as some document with at least one block.
Node readMarkdown(const QString& markdown);
// The same for a note's bytes, read as UTF-8 (invalid sequences as replacement characters,
// as QString::fromUtf8 reads them); spares a long note's conversions to UTF-16 and back.
Node readMarkdownUtf8(const QByteArray& utf8);

// Reads markdown as content to insert at a selection (inline mode): a leading paragraph is
// opened so that its inline content joins the text around the insertion point.
Slice readMarkdownInline(const QString& markdown);

} // namespace zorel::editor::format
