#include "editor/commands/link_commands.h"

#include "editor/commands/command_support.h"
#include "editor/commands/insert_commands.h"
#include "editor/model/link_address.h"

#include <optional>
#include <utility>

namespace zorel::editor::commands {

namespace {

// The stretch of text around a cursor that carries the link in force there: the text nodes
// next to each other in the cursor's block that hold the same link mark.
std::optional<std::pair<int, int>> linkAround(const ResolvedPos& cursor) {
    const Mark* link = findMarkType(cursor.marks(), MarkType::Link);
    if (!link)
        return std::nullopt;
    const int pos = cursor.pos();
    constexpr int noRun = -1;
    int runStart = noRun;
    int childFrom = cursor.start();
    for (const Node& child : cursor.parent().content()) {
        if (markInSet(child.marks(), *link)) {
            if (runStart == noRun)
                runStart = childFrom;
        } else {
            if (runStart != noRun && runStart <= pos && pos <= childFrom)
                return std::pair(runStart, childFrom);
            runStart = noRun;
            if (childFrom >= pos)
                return std::nullopt;
        }
        childFrom += child.nodeSize();
    }
    if (runStart != noRun && runStart <= pos)
        return std::pair(runStart, childFrom);
    return std::nullopt;
}

// With the cursor in a link: that link now leads to the address.
Command changeLinkAround(const QString& address) {
    return [address](const EditorState& state, const Dispatch& dispatch) {
        if (!isAllowedLinkAddress(address))
            return false;
        const auto cursor = textCursor(state);
        const auto range = cursor ? linkAround(*cursor) : std::nullopt;
        if (!range)
            return false;
        const Mark link = Mark::create(MarkType::Link, {{QStringLiteral("href"), address}});
        Transaction tr = state.tr();
        tr.removeMarkType(range->first, range->second, MarkType::Link);
        tr.addMark(range->first, range->second, link);
        return dispatchIfChanged(tr, dispatch);
    };
}

} // namespace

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
    // A cursor inside a link means that link: it takes the new address.
    return chain({changeLinkAround(address), setLink(address)});
}

} // namespace zorel::editor::commands
