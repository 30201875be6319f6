#pragma once

// Copy and paste: the forms the editor puts on the clipboard and how it reads them back.

#include "editor/commands/command.h"

#include <QString>

#include <optional>

namespace zorel::editor::commands {

// What the clipboard holds, in the forms the editor reads and writes.
struct ClipboardContent {
    QString html; // empty when there is no HTML form
    QString text;
    // The language a code editor put on the clipboard with its text, if any.
    std::optional<QString> codeEditorMode;
};

// The selection as HTML (with the lists and quotes a partial selection sits in) and as
// plain text (blocks separated by an empty line, hard breaks as line feeds). Empty for an
// empty selection.
ClipboardContent copyOf(const EditorState& state);

// Pastes: in a code block the text as it is; a code editor's text as a code block in its
// language; an address over selected text links that text; otherwise the HTML form read
// into blocks, or each line of the text as a paragraph with the marks at the cursor. The
// inline rules and links of the paste rules then apply to what was inserted.
Command paste(const ClipboardContent& content);

// The insertion that paste makes, in place of the transaction's selection; false when there
// is nothing to insert. With AddressOverSelection::Links a pasted address over selected
// text links the text instead.
enum class AddressOverSelection { Links, Inserts };
bool insertClipboard(Transaction& tr, const ClipboardContent& content, AddressOverSelection mode);

} // namespace zorel::editor::commands
