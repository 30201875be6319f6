/*
 * Moves editor content to and from the clipboard forms. copyOf turns the selection into whole
 * blocks, written as HTML, alongside its plain text. insertClipboard tries its paths in a fixed
 * order: code block, code editor text, address over a selection, then ordinary blocks from the
 * HTML or the text. The first path that fits makes the change.
 */
#include "editor/commands/clipboard.h"

#include "editor/commands/link_finder.h"
#include "editor/commands/paste_rules.h"

#include "editor/format/html_reader.h"
#include "editor/format/html_writer.h"

#include <QRegularExpression>

namespace zorel::editor::commands {

namespace {

// The copied content as blocks that can stand in a document: inline content goes into a
// paragraph, list items into their list.
Fragment asBlocks(const Node& doc, int from, int to, const Fragment& content) {
    // sharedDepth is the depth of the deepest node holding both ends. When that node holds inline
    // content, the copied content is inline and goes into one paragraph.
    const ResolvedPos start = doc.resolve(from);
    int depth = start.sharedDepth(to);
    if (start.node(depth).inlineContent())
        return Fragment::from(Node::create(NodeType::Paragraph, {}, content));
    Fragment blocks = content;
    // Otherwise the content is wrapped in copies of its ancestors until the document accepts it.
    // For example, list items copied from a bullet list come back inside a copy of that list.
    for (; depth > 0 && !Node::validContent(NodeType::Doc, blocks); --depth)
        blocks = Fragment::from(start.node(depth).copy(blocks));
    return blocks;
}

QString withLineFeeds(const QString& text) {
    QString result = text;
    // Pairs are replaced before lone carriage returns, so a CRLF becomes one line feed and not
    // two.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

// Plain text as paragraphs, each line one, with the marks in force at the cursor. A line
// break at the start or end leaves an empty paragraph there, so that it still breaks the
// text the paste lands in.
Fragment paragraphsOf(const QString& text, const MarkSet& marks) {
    // A run of line breaks counts as one, so blank lines give no empty paragraphs. Only a break at
    // either end leaves an empty string from split, as "\na" gives "" and "a".
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    std::vector<Node> paragraphs;
    for (const QString& line : text.split(lineBreaks))
        paragraphs.push_back(
            Node::create(NodeType::Paragraph, {},
                         line.isEmpty() ? Fragment() : Fragment::from(Node::text(line, marks))));
    return Fragment(std::move(paragraphs));
}

MarkSet marksAtSelection(const Transaction& tr) {
    if (tr.storedMarks())
        return *tr.storedMarks();
    const Selection& selection = tr.selection();
    if (selection.empty())
        return selection.resolvedFrom().marks();
    return selection.resolvedFrom().marksAcross(selection.resolvedTo()).value_or(MarkSet());
}

bool inCodeBlock(const Selection& selection) {
    return selection.kind() == Selection::Kind::Text &&
           isPlainTextBlockType(selection.resolvedFrom().parent().type());
}

void putCursorAtEndOfCode(Transaction& tr, int from, int to) {
    int end = -1;
    // Sets end to the last text position of a code block found in the range. Once end is set, the
    // callback returns false, so nodesBetween stops descending.
    tr.doc().nodesBetween(from, to, [&](const Node& node, int pos, const Node*, int) {
        if (node.type() == NodeType::CodeBlock)
            end = pos + node.nodeSize() - 1;
        return end < 0;
    });
    if (end >= 0)
        tr.setSelection(Selection::cursor(tr.doc(), end));
}

} // namespace

ClipboardContent copyOf(const EditorState& state) {
    const Selection& selection = state.selection();
    if (selection.empty())
        return {};
    const Node& doc = state.doc();
    const int from = selection.from();
    const int to = selection.to();
    Fragment blocks;
    if (auto node = selection.selectedNode())
        blocks = Fragment::from(*node);
    else
        blocks = asBlocks(doc, from, to, doc.slice(from, to).content());
    return {format::fragmentToHtml(blocks),
            doc.textBetween(from, to, QStringLiteral("\n\n"), QString()), std::nullopt};
}

bool insertClipboard(Transaction& tr, const ClipboardContent& content, AddressOverSelection mode) {
    const Selection selection = tr.selection();
    const QString text = withLineFeeds(content.text);
    // In a code block only the text form counts, even when HTML is on the clipboard. Empty text
    // inserts nothing.
    if (inCodeBlock(selection)) {
        if (text.isEmpty())
            return false;
        tr.insertText(text);
        return true;
    }
    const int from = selection.from();
    const int to = selection.to();
    if (content.codeEditorMode && !text.isEmpty()) {
        const Node codeBlock = Node::create(NodeType::CodeBlock,
                                            {{QStringLiteral("language"), *content.codeEditorMode}},
                                            Fragment::from(Node::text(text)));
        tr.replaceSelectionWith(codeBlock, InsertedMarks::None);
        // from maps with association -1 and to forward, so the mapped range covers the inserted
        // code block and the cursor goes to the end of its text.
        putCursorAtEndOfCode(tr, tr.mapping().map(from, -1), tr.mapping().map(to));
        return true;
    }
    if (mode == AddressOverSelection::Links && !selection.empty() &&
        selection.kind() == Selection::Kind::Text) {
        const QString address = text.trimmed();
        const auto link = singleLinkIn(address);
        // The trimmed text must be exactly one address from start to end. Text with an address
        // plus other words falls through to an ordinary paste.
        if (link && link->start == 0 && link->end == address.size() && passesHostTest(*link)) {
            tr.removeMarkType(from, to, MarkType::Link);
            tr.addMark(from, to,
                       Mark::create(MarkType::Link, {{QStringLiteral("href"), link->href}}));
            return true;
        }
    }
    Fragment blocks;
    if (!content.html.isEmpty())
        blocks = format::documentFromHtml(content.html).content();
    else if (!text.isEmpty())
        blocks = paragraphsOf(text, marksAtSelection(tr));
    if (blocks.size() == 0)
        return false;
    // A maximally open slice lets the first and last pasted blocks merge with the blocks around
    // the selection.
    tr.replaceSelection(Slice::maxOpen(withPasteRules(blocks)));
    return true;
}

Command paste(const ClipboardContent& content) {
    return [content](const EditorState& state, const Dispatch& dispatch) {
        Transaction tr = state.tr();
        if (!insertClipboard(tr, content, AddressOverSelection::Links))
            return false;
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

} // namespace zorel::editor::commands
