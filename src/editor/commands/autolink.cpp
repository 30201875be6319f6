/*
 * Turns an address just typed before white space into a link. For each range a transaction
 * changed, the first textblock's text up to the range's end is taken, and the last word before
 * trailing space must read as exactly one allowed link. A link mark is then added unless that span
 * already holds a link, code or plain-text-block text. Stored marks set on the transaction are put
 * back afterwards.
 */
#include "editor/commands/autolink.h"

#include "editor/commands/link_finder.h"
#include "editor/model/link_address.h"

namespace zorel::editor::commands {

namespace {

// `start` is the document position of the block's first character, one past the block's opening.
struct BlockText {
    int start; // where the block's text starts
    QString text;
};

// The text before the white space that ends the range, from the start of its block.
std::optional<BlockText> textBeforeSpace(const Node& doc, const ChangedRange& range) {
    // Textblocks overlapping the range are collected without descending into them; only the first
    // is used.
    std::vector<std::pair<int, Node>> blocks;
    doc.nodesBetween(range.from, range.to, [&](const Node& node, int pos, const Node*, int) {
        if (node.isTextblock()) {
            blocks.push_back({pos, node});
            return false;
        }
        return true;
    });
    if (blocks.empty())
        return std::nullopt;
    const auto& [pos, block] = blocks.front();
    if (isPlainTextBlockType(block.type()))
        return std::nullopt;
    // When the change spans several blocks, the whole first block is used and the trailing-space
    // check is skipped.
    if (blocks.size() > 1)
        return BlockText{pos + 1, block.textContent()};
    // A change with no text, or one not ending in white space, leaves nothing to link.
    const QString changed = doc.textBetween(range.from, range.to, QStringLiteral(" "));
    if (changed.isEmpty() || !changed.back().isSpace())
        return std::nullopt;
    // Converts the range end to an offset in the block: a block at 10 with the range ending at 16
    // keeps its first 5 characters.
    return BlockText{pos + 1, block.textBetween(0, range.to - pos - 1)};
}

} // namespace

bool mayLinkAutomatically(const FoundLink& link) {
    return isAllowedLinkAddress(link.value) && passesHostTest(link);
}

bool holdsLinkOrCode(const Node& doc, int from, int to) {
    bool found = false;
    // The walk stops at the first text node carrying a link or code mark, or sitting in a
    // plain-text block.
    doc.nodesBetween(from, to, [&](const Node& node, int, const Node* parent, int) {
        if (node.isText() && (findMarkType(node.marks(), MarkType::Link) ||
                              findMarkType(node.marks(), MarkType::Code) ||
                              (parent && isPlainTextBlockType(parent->type()))))
            found = true;
        return !found;
    });
    return found;
}

void linkTypedAddresses(Transaction& tr) {
    const std::optional<MarkSet> storedMarks = tr.storedMarks();
    const bool storedMarksSet = tr.storedMarksSet();
    bool linked = false;
    for (const ChangedRange& range : changedRanges(tr.mapping())) {
        const auto before = textBeforeSpace(tr.doc(), range);
        if (!before)
            continue;
        const QString& text = before->text;
        // Trailing white space is dropped first, then the word before it is found. In "see
        // example.com " the word is start 4, end 15.
        qsizetype end = text.size();
        while (end > 0 && text[end - 1].isSpace())
            --end;
        qsizetype start = end;
        while (start > 0 && !text[start - 1].isSpace())
            --start;
        if (start == end)
            continue;
        const auto link = singleLinkIn(text.mid(start, end - start));
        if (!link || !mayLinkAutomatically(*link))
            continue;
        // Link offsets are relative to the word, so the word's start and the block's start are
        // both added.
        const int from = before->start + int(start) + link->start;
        const int to = before->start + int(start) + link->end;
        if (holdsLinkOrCode(tr.doc(), from, to))
            continue;
        tr.addMark(from, to, Mark::create(MarkType::Link, {{QStringLiteral("href"), link->href}}));
        linked = true;
    }
    // The marks asked for the next typed text outlast the link's steps.
    if (linked && storedMarksSet)
        tr.setStoredMarks(storedMarks);
}

} // namespace zorel::editor::commands
