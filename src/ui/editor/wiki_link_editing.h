#pragma once

namespace zorel::editor::view {
class EditorView;
}
namespace zorel::store {
class VaultStore;
}

namespace zorel::ui {

class WikiLinkHighlighter;
class WikiLinkPointer;
class WikiLinkSuggester;

// The wiki-link features of one editor, set up afresh for each: markers over the links,
// their preview and what a press on one does, and the "[[" suggestion. They go when the
// editor starts to close.
struct WikiLinkEditing {
    WikiLinkHighlighter* highlighter;
    WikiLinkPointer* pointer;
    WikiLinkSuggester* suggester;
};
WikiLinkEditing attachWikiLinkEditing(editor::view::EditorView& editor, store::VaultStore& store);

} // namespace zorel::ui
