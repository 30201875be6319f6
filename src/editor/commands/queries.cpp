/*
 * Answers toolbar questions about the selection: whether a block type or a mark is active, and
 * which attributes a mark has. Matching is partial: only the attributes asked for must be equal,
 * so an empty Attrs matches any node or mark of the type. Empty selections look at the cursor's
 * ancestors or marks, and stored marks are taken into account for marks.
 */
#include "editor/commands/queries.h"

namespace zorel::editor::commands {

namespace {

bool attrsInclude(const Attrs& actual, const Attrs& wanted) {
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
        if (actual.value(it.key()) != it.value())
            return false;
    return true;
}

bool matches(const Node& node, NodeType type, const Attrs& attrs) {
    return node.type() == type && attrsInclude(node.attrs(), attrs);
}

bool insideMatchingBlock(const ResolvedPos& pos, NodeType type, const Attrs& attrs) {
    // Checks the cursor's ancestors but not the document node at depth 0.
    for (int d = pos.depth(); d > 0; --d)
        if (matches(pos.node(d), type, attrs))
            return true;
    return false;
}

const Mark* findMark(const MarkSet& marks, MarkType type, const Attrs& attrs) {
    for (const Mark& mark : marks)
        if (mark.type == type && attrsInclude(mark.attrs, attrs))
            return &mark;
    return nullptr;
}

MarkSet marksAtCursor(const EditorState& state) {
    MarkSet marks = state.storedMarks().value_or(MarkSet());
    marks.append(state.doc().resolve(state.selection().head()).marks());
    return marks;
}

} // namespace

bool isBlockActive(const EditorState& state, NodeType type, const Attrs& attrs) {
    const Selection& selection = state.selection();
    if (auto node = selection.selectedNode(); node && matches(*node, type, attrs))
        return true;
    if (selection.empty())
        return insideMatchingBlock(selection.resolvedFrom(), type, attrs);
    bool sawBlock = false;
    bool allInside = true;
    state.doc().nodesBetween(
        selection.from(), selection.to(), [&](const Node& node, int pos, const Node*, int) {
            if (!node.isTextblock())
                return allInside;
            sawBlock = true;
            if (!matches(node, type, attrs) &&
                !insideMatchingBlock(state.doc().resolve(pos + 1), type, attrs))
                allInside = false;
            return false;
        });
    // A selection holding no text block is judged by the ancestors of its start.
    if (!sawBlock)
        return insideMatchingBlock(selection.resolvedFrom(), type, attrs);
    return allInside;
}

bool isMarkActive(const EditorState& state, MarkType type, const Attrs& attrs) {
    const Selection& selection = state.selection();
    if (selection.empty()) {
        // Stored marks, when present, replace the marks of the document at the cursor.
        const MarkSet marks = state.storedMarks() ? *state.storedMarks()
                                                  : state.doc().resolve(selection.head()).marks();
        return findMark(marks, type, attrs) != nullptr;
    }
    bool sawText = false;
    bool covered = true;
    state.doc().nodesBetween(selection.from(), selection.to(),
                             [&](const Node& node, int, const Node*, int) {
                                 if (node.isText()) {
                                     sawText = true;
                                     if (!findMark(node.marks(), type, attrs))
                                         covered = false;
                                 }
                                 return covered;
                             });
    // A range without text nodes never counts as having the mark.
    return sawText && covered;
}

Attrs markAttributes(const EditorState& state, MarkType type) {
    const Selection& selection = state.selection();
    MarkSet marks;
    if (selection.empty()) {
        // Stored marks come first, so a stored mark of the type wins over one in the document.
        marks = marksAtCursor(state);
    } else {
        state.doc().nodesBetween(selection.from(), selection.to(),
                                 [&](const Node& node, int, const Node*, int) {
                                     marks.append(node.marks());
                                     return true;
                                 });
    }
    const Mark* mark = findMark(marks, type, {});
    // The attributes of the first mark of the type found in order, or empty attributes when there
    // is none.
    return mark ? mark->attrs : Attrs();
}

} // namespace zorel::editor::commands
