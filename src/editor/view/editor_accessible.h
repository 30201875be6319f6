#pragma once

namespace zorel::editor::view {

// Makes the editor known to assistive technology as an editable text with a caret and a
// selection (installed once per process).
void installEditorAccessibility();

} // namespace zorel::editor::view
