/*
 * Builds the highlighter, pointer and suggester for one editor and deletes them on the editor's
 * closing signal, in reverse order of creation, while the editor still exists.
 */
#include "ui/editor/wiki_link_editing.h"

#include "editor/view/editor_view.h"

#include "ui/editor/wiki_link_highlighter.h"
#include "ui/editor/wiki_link_pointer.h"
#include "ui/editor/wiki_link_suggester.h"

namespace zorel::ui {

WikiLinkEditing attachWikiLinkEditing(editor::view::EditorView& editor, store::VaultStore& store) {
    auto* highlighter = new WikiLinkHighlighter(editor);
    auto* pointer = new WikiLinkPointer(editor, *highlighter, store);
    auto* suggester = new WikiLinkSuggester(editor, store);
    // Gone before the editor is taken apart: their filters and destructors still use it.
    QObject::connect(&editor, &editor::view::EditorView::closing, &editor,
                     [highlighter, pointer, suggester] {
                         // The pointer holds a reference to the highlighter, so the highlighter is
                         // deleted last.
                         delete suggester;
                         delete pointer;
                         delete highlighter;
                     });
    return {highlighter, pointer, suggester};
}

} // namespace zorel::ui
