#include "editor/commands/link_commands.h"

#include "editor/commands/command_support.h"
#include "editor/commands/insert_commands.h"
#include "editor/model/link_address.h"

namespace zorel::editor::commands {

Command setLink(const QString& address) {
    return [address](const EditorState& state, const Dispatch& dispatch) {
        if (!isAllowedLinkAddress(address))
            return false;
        const Mark link = Mark::create(MarkType::Link, {{QStringLiteral("href"), address}});
        const Selection& selection = state.selection();
        Transaction tr = state.tr();
        if (selection.empty()) {
            auto cursor = textCursor(state);
            if (!cursor || !allowsMarkType(cursor->parent().type(), MarkType::Link))
                return false;
            tr.addStoredMark(link);
        } else {
            tr.removeMarkType(selection.from(), selection.to(), MarkType::Link);
            tr.addMark(selection.from(), selection.to(), link);
        }
        return dispatchIfChanged(tr, dispatch);
    };
}

Command confirmLink(const QString& address, const QString& displayText) {
    if (!displayText.isEmpty()) {
        // The address and text go in exactly as typed: the note reader decides what they mean.
        const QString html = QStringLiteral("<a href=\"%1\">%2</a>").arg(address, displayText);
        const Command insertText = insertContent(html);
        return [insertText, address](const EditorState& state, const Dispatch& dispatch) {
            if (state.selection().empty())
                return insertText(state, dispatch);
            return setLink(address)(state, dispatch);
        };
    }
    return setLink(address);
}

} // namespace zorel::editor::commands
