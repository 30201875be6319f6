/*
 * Recognizes task markers at the start of a list item's first paragraph and toggles them by
 * rewriting the one character between the brackets. toggleTask checks with taskStateAt, which
 * checks placement and then reads the text through taskMarkerOf.
 */
#include "editor/commands/task_items.h"

namespace zorel::editor::commands {

TaskState taskMarkerOf(const Node& paragraph) {
    if (paragraph.type() != NodeType::Paragraph || paragraph.childCount() == 0)
        return TaskState::NotATask;
    const Node& first = paragraph.firstChild();
    // The marker takes exactly four characters, including the trailing space. Only the first text
    // child counts, so a marker split across runs with different marks is not recognized.
    if (!first.isText() || first.textValue().size() < 4)
        return TaskState::NotATask;
    const QStringView marker = QStringView(first.textValue()).first(4);
    if (marker == u"[ ] ")
        return TaskState::Open;
    if (marker == u"[x] " || marker == u"[X] ")
        return TaskState::Done;
    return TaskState::NotATask;
}

TaskState taskStateAt(const Node& doc, int blockPos) {
    // blockPos is the position before the block; out-of-range values never reach resolve.
    if (blockPos < 0 || blockPos >= doc.content().size())
        return TaskState::NotATask;
    const ResolvedPos at = doc.resolve(blockPos);
    const std::optional<Node> block = at.nodeAfter();
    // The block must be the first child (index 0) of a list item.
    if (!block || at.depth() == 0 || at.parent().type() != NodeType::ListItem || at.index() != 0)
        return TaskState::NotATask;
    return taskMarkerOf(*block);
}

Command toggleTask(int blockPos) {
    return [blockPos](const EditorState& state, const Dispatch& dispatch) {
        const TaskState task = taskStateAt(state.doc(), blockPos);
        if (task == TaskState::NotATask)
            return false;
        if (dispatch) {
            // blockPos + 1 is where the paragraph's content starts, with "["; for example, a block
            // at 10 has "[" at 11 and the box at 12.
            const int box = blockPos + 2; // the character between the brackets
            // Reusing the marks at the box keeps the new character in the same run.
            const MarkSet marks = state.doc().resolve(box).marks();
            Transaction tr = state.tr();
            tr.replaceWith(
                box, box + 1,
                Fragment::from(Node::text(
                    task == TaskState::Open ? QStringLiteral("x") : QStringLiteral(" "), marks)));
            dispatch(std::move(tr));
        }
        return true;
    };
}

} // namespace zorel::editor::commands
