#pragma once

#include "editor/model/editor_state.h"

#include <QString>

#include <vector>

namespace zorel::editor {

inline const QString placeholderText = QStringLiteral("Start writing…");

// The placeholder marking of one top-level block: the view gives it the class "is-empty"
// (and "is-editor-empty" when the whole document is empty) and the attribute
// "data-placeholder"; only `visible` placeholders are drawn.
struct PlaceholderDecoration {
    int from; // before the block
    int to;   // after the block
    bool editorEmpty;
    bool visible;
    QString text;
};

// The empty top-level text block that holds the selection's anchor, if any.
std::vector<PlaceholderDecoration> placeholderDecorations(const EditorState& state);

} // namespace zorel::editor
