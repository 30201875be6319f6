/*
 * Builds the mark commands; each reads the selection and the typing marks, applies changes to a
 * Transaction and dispatches it. With a text cursor, toggleMark changes only the stored marks for
 * the next typing, while a range changes the document's text. setTextStyle and removeTextColor
 * pass their work to shared text-style helpers.
 */
#include "editor/commands/mark_commands.h"

#include "editor/commands/command_support.h"
#include "editor/commands/queries.h"
#include "editor/model/text_style.h"

namespace zorel::editor::commands {

namespace {

bool cursorAllowsMark(const ResolvedPos& cursor, MarkType type) {
    // The cursor's block must hold inline content and its type must allow the mark type.
    return cursor.parent().inlineContent() && allowsMarkType(cursor.parent().type(), type);
}

} // namespace

Command toggleMark(MarkType type) {
    return [type](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        const Mark mark = Mark::create(type);
        Transaction tr = state.tr();
        // With a text cursor only the stored marks change; the document text is left alone.
        if (auto cursor = textCursor(state)) {
            if (!cursorAllowsMark(*cursor, type))
                return false;
            const MarkSet marks = marksForTyping(state);
            if (findMarkType(marks, type)) {
                tr.removeStoredMark(type);
            } else {
                // Inline code keeps every other mark out.
                if (!markInSet(addMarkToSet(marks, mark), mark))
                    return false;
                tr.addStoredMark(mark);
            }
            return dispatchIfChanged(tr, dispatch);
        }
        if (selection.empty())
            return false;
        // isMarkActive is true only when every text node in the range carries the mark, so a
        // partly marked range gets the mark on all of it.
        if (isMarkActive(state, type))
            tr.removeMarkType(selection.from(), selection.to(), type);
        else
            tr.addMark(selection.from(), selection.to(), mark);
        return dispatchIfChanged(tr, dispatch);
    };
}

Command setTextStyle(const QString& key, const QJsonValue& value) {
    return [key, value](const EditorState& state, const Dispatch& dispatch) {
        // Only a cursor is checked here; for a range, setTextStyleAttribute decides what changes.
        if (auto cursor = textCursor(state);
            cursor && !cursorAllowsMark(*cursor, MarkType::TextStyle))
            return false;
        Transaction tr = state.tr();
        setTextStyleAttribute(tr, key, value);
        return dispatchIfChanged(tr, dispatch);
    };
}

Command removeTextColor() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        Transaction tr = state.tr();
        zorel::editor::removeTextColor(tr);
        return dispatchIfChanged(tr, dispatch);
    };
}

Command leaveMarkAtBlockEnd(MarkType type) {
    return [type](const EditorState& state, const Dispatch& dispatch) {
        auto cursor = cursorAtBlockEdge(state, BlockEdge::End);
        // At offset 0 there is no text before the cursor to carry a mark.
        if (!cursor || cursor->parentOffset() == 0)
            return false;
        const MarkSet marks = marksForTyping(state);
        if (!findMarkType(marks, type))
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            // The space carries the typing marks without this type, and InsertedMarks::None stops
            // the typing marks from being added back onto it.
            tr.replaceSelectionWith(
                Node::text(QStringLiteral(" "), removeMarkTypeFromSet(marks, type)),
                InsertedMarks::None);
            dispatch(std::move(tr));
        }
        return true;
    };
}

} // namespace zorel::editor::commands
