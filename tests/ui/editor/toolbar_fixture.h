#pragma once

#include "editor_column_fixture.h"

#include "ui/editor/formatting_toolbar.h"

namespace zorel::testing {

// The editor column with its formatting toolbar, and ways to put the selection on a
// piece of text.
class ToolbarTest : public EditorColumnTest {
protected:
    ToolbarTest() {
        toolbar = new ui::FormattingToolbar(bridge);
        pane->setToolbar(toolbar);
    }

    // Where `needle` starts in the editor's document (its first occurrence in a text run).
    int positionOf(const QString& needle) const {
        int found = -1;
        editor()->state().doc().descendants(
            [&](const editor::Node& node, int pos, const editor::Node*, int) {
                if (found >= 0)
                    return false;
                if (node.isText() && node.textValue().contains(needle))
                    found = pos + int(node.textValue().indexOf(needle));
                return true;
            });
        EXPECT_GE(found, 0) << needle.toStdString();
        return found;
    }
    void select(int anchor, int head) {
        const editor::Node& doc = editor()->state().doc();
        editor()->dispatch(
            editor()->state().tr().setSelection(editor::Selection::text(doc, anchor, head)));
    }
    void selectText(const QString& text) {
        const int from = positionOf(text);
        select(from, from + int(text.size()));
    }
    void cursorAfter(const QString& text) {
        const int at = positionOf(text) + int(text.size());
        select(at, at);
    }

    ui::FormattingToolbar* toolbar = nullptr;
};

} // namespace zorel::testing
