/*
 * Commands that put a horizontal rule, note text or an image in place of the selection, plus a
 * helper that builds a base64 data address for image bytes. The rule and image commands first ask
 * selectionCanHoldBlock whether some node enclosing the selection can take the block. The rule
 * command then finds where the inserted rule landed so it can place the selection after it. Note
 * text is read once, when its command is built, and plainText decides whether it goes in as text
 * or as a slice.
 */
#include "editor/commands/insert_commands.h"

#include "editor/commands/command_support.h"
#include "editor/format/markdown_reader.h"

namespace zorel::editor::commands {

namespace {

// Walks from the innermost node at the selection's start out to the document. Reaching a
// plain-text block before an accepting ancestor refuses the block. Otherwise the first ancestor
// whose content can start with a node of the type accepts it.
bool selectionCanHoldBlock(const Selection& selection, NodeType type) {
    const ResolvedPos from = selection.resolvedFrom();
    for (int d = from.depth(); d >= 0; --d) {
        const Node& node = from.node(d);
        if (isPlainTextBlockType(node.type()))
            return false;
        if (ContentMatch::start(node.type()).matchType(type))
            return true;
    }
    return false;
}

// Text without any mark or other node, when the content is only that.
std::optional<QString> plainText(const Slice& slice) {
    QString text;
    bool plain = true;
    // The callback's return value stops the walk from descending further once a marked text node
    // or a node other than a paragraph has been seen.
    slice.content().nodesBetween(
        0, slice.content().size(), [&](const Node& node, int, const Node*, int) {
            if (node.isText()) {
                plain = plain && node.marks().isEmpty();
                text += node.textValue();
            } else if (!node.isTextblock() || node.type() != NodeType::Paragraph) {
                plain = false;
            }
            return plain;
        });
    // Only a single paragraph open on both sides joins the text around the cursor, so only then
    // does the content count as plain text. Any marked run, any other node, or an empty read gives
    // no value.
    const bool onePiece =
        slice.content().childCount() == 1 && slice.openStart() > 0 && slice.openEnd() > 0;
    if (!plain || !onePiece || text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

Command insertRule() {
    return [](const EditorState& state, const Dispatch& dispatch) {
        const Selection& selection = state.selection();
        if (!selectionCanHoldBlock(selection, NodeType::HorizontalRule))
            return false;
        // Without dispatch this is only a check, so it answers before building any transaction.
        if (!dispatch)
            return true;
        Transaction tr = state.tr();
        tr.replaceSelectionWith(Node::create(NodeType::HorizontalRule), InsertedMarks::None);
        // The rule may stand beside the selection, where a block can go: look where the
        // insertion wrote.
        int after = -1;
        // Looks only inside the ranges the replacement changed and does not descend into text
        // blocks. When rules are found there, after ends up just past the last one.
        for (const ChangedRange& range : changedRanges(tr.mapping()))
            tr.doc().nodesBetween(range.from, range.to,
                                  [&](const Node& node, int pos, const Node*, int) {
                                      if (node.type() == NodeType::HorizontalRule)
                                          after = pos + node.nodeSize();
                                      return !node.isTextblock();
                                  });
        // No rule was found where the insertion wrote, so nothing is dispatched and the command
        // reports that it did not apply.
        if (after < 0)
            return false;
        const ResolvedPos end = tr.doc().resolve(after);
        if (auto next = end.nodeAfter()) {
            if (next->isTextblock())
                tr.setSelection(Selection::cursor(tr.doc(), after + 1));
            else if (isSelectableType(next->type()))
                tr.setSelection(Selection::node(tr.doc(), after));
            else
                tr.setSelection(Selection::near(end));
        } else {
            // Nothing follows the rule in its parent, so a new empty paragraph goes at the end of
            // that parent. The cursor goes one past that paragraph's opening, which is inside it.
            const int blockEnd = end.end();
            tr.insert(blockEnd, Fragment::from(Node::create(NodeType::Paragraph)));
            tr.setSelection(Selection::cursor(tr.doc(), blockEnd + 1));
        }
        dispatch(std::move(tr));
        return true;
    };
}

Command insertContent(const QString& noteText) {
    const Slice slice = format::readMarkdownInline(noteText);
    const auto text = plainText(slice);
    // The slice and its plain text are computed once, when the command is built, and are shared by
    // every run of the command.
    return [slice, text](const EditorState& state, const Dispatch& dispatch) {
        if (slice.content().size() == 0)
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            // Plain text goes through insertText so that it takes the marks in force at the
            // cursor; anything else replaces the selection with the whole slice.
            if (text)
                tr.insertText(*text);
            else
                tr.replaceSelection(slice);
            dispatch(std::move(tr));
        }
        return true;
    };
}

Command insertImage(const QString& src) {
    return [src](const EditorState& state, const Dispatch& dispatch) {
        if (!selectionCanHoldBlock(state.selection(), NodeType::Image))
            return false;
        if (dispatch) {
            Transaction tr = state.tr();
            tr.replaceSelectionWith(Node::create(NodeType::Image, {{QStringLiteral("src"), src}}),
                                    InsertedMarks::None);
            dispatch(std::move(tr));
        }
        return true;
    };
}

QString imageDataAddress(const QString& fileName, const QByteArray& bytes) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // The extension is the lower-cased text after the last dot, and it is empty when there is no
    // dot. For example, "photo.JPG" gives "jpg", which maps to image/jpeg, and "icon.svg" maps to
    // image/svg+xml. Other extensions are used as they are, so "a.png" gives image/png.
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    QString mediaType = QStringLiteral("image/") + extension;
    if (extension == u"svg")
        mediaType = QStringLiteral("image/svg+xml");
    else if (extension == u"jpg")
        mediaType = QStringLiteral("image/jpeg");
    return QStringLiteral("data:") + mediaType + QStringLiteral(";base64,") +
           QString::fromLatin1(bytes.toBase64());
}

} // namespace zorel::editor::commands
