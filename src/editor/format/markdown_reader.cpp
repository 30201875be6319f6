#include "editor/format/markdown_reader.h"

#include "editor/format/detail/control_stand_ins.h"
#include "editor/format/detail/front_matter.h"
#include "editor/format/detail/html_tree_reader.h"
#include "editor/format/detail/note_pieces.h"
#include "editor/format/detail/parsed_note.h"
#include "editor/format/html_reader.h"
#include "editor/model/large_pages.h"

#include <vector>

namespace zorel::editor::format {

namespace {

// Notes longer than this are read a run of blocks at a time.
constexpr qsizetype longNoteBytes = 128 * 1024;
// The least size of such a run.
constexpr qsizetype pieceBytes = 16 * 1024;
// A note this long fills the large pages its document's memory can take from the start.
constexpr qsizetype largePagesNoteBytes = 4 * 1024 * 1024;

// The note's HTML read by the general HTML parser, with its C1 controls.
Node documentFromNoteHtml(QByteArray html) {
    const bool standIns = replaceC1ControlsByStandIns(html);
    HtmlTree tree = htmlTreeFromHtmlText(html);
    if (standIns)
        restoreC1Controls(tree);
    return documentFromHtmlTree(tree, CodeSpaces::Kept);
}

// A note whose footnotes stay in place only when it is read as two runs cut at `cut`
// (ParsedNote::footnotesKeptBefore).
Node readInTwoRuns(const QByteArray& utf8, qsizetype cut) {
    if (std::optional<Node> doc = readRuns(utf8, {cut}))
        return *std::move(doc);
    // The general HTML parser reads the runs' HTML one after the other, as it would the
    // HTML of the whole note.
    QByteArray html = parsePreparedSource(utf8.first(cut))->html();
    html += parsePreparedSource(utf8.sliced(cut))->html();
    return documentFromNoteHtml(std::move(html));
}

Node readPreparedBody(const QByteArray& utf8) {
    const editor::detail::LongNoteScope longNote(utf8.size() >= largePagesNoteBytes);
    if (utf8.size() > longNoteBytes)
        if (std::optional<Node> doc = readInPieces(utf8, pieceBytes))
            return *std::move(doc);
    std::unique_ptr<ParsedNote> note = parsePreparedSource(utf8);
    if (const std::optional<qsizetype> cut = note->footnotesKeptBefore) {
        note.reset();
        return readInTwoRuns(utf8, *cut);
    }
    if (const std::optional<HtmlTree> tree = note->htmlTree()) {
        note.reset();
        return documentFromHtmlTree(*tree, CodeSpaces::Kept);
    }
    return documentFromNoteHtml(note->html());
}

Node readBody(const QString& markdown) {
    return readPreparedBody(preparedSource(markdown));
}

} // namespace

Node readMarkdown(const QString& markdown) {
    const std::optional<FrontMatter> frontMatter =
        markdown.startsWith(QLatin1String("---")) || markdown.startsWith(QLatin1String("+++"))
            ? findFrontMatter(markdown)
            : std::nullopt;
    if (!frontMatter)
        return readBody(markdown);
    std::vector<Node> blocks{Node::create(NodeType::SourceBlock, {{"kind", "frontMatter"}},
                                          Fragment::from(Node::text(frontMatter->text)))};
    const Node body = readBody(markdown.mid(frontMatter->bodyStart));
    // A note of front matter alone is that block alone.
    if (body.childCount() > 1 || body.firstChild().type() != NodeType::Paragraph ||
        body.firstChild().content().size() > 0)
        for (const Node& block : body.content())
            blocks.push_back(block);
    return Node::create(NodeType::Doc, {}, Fragment(std::move(blocks)));
}

Node readMarkdownUtf8(const QByteArray& utf8) {
    // Front matter is found in the text, and text that is not UTF-8 as it stands (or begins
    // with a byte order mark) reads as its conversion does.
    const QByteArrayView bytes(utf8);
    if (bytes.startsWith("---") || bytes.startsWith("+++") || bytes.startsWith("\xEF\xBB\xBF") ||
        !bytes.isValidUtf8())
        return readMarkdown(QString::fromUtf8(utf8));
    return readPreparedBody(preparedSourceFromUtf8(utf8));
}

Slice readMarkdownInline(const QString& markdown) {
    const Node doc = readMarkdown(markdown);
    const Node& first = doc.firstChild();
    if (first.type() != NodeType::Paragraph || markdown.startsWith(QStringLiteral("\n\n")))
        return Slice(doc.content(), 0, 0);

    auto leadingSpace = [&] {
        qsizetype n = 0;
        while (n < markdown.size() && markdown[n].isSpace())
            ++n;
        return markdown.left(n);
    };
    auto trailingSpace = [&] {
        qsizetype n = markdown.size();
        while (n > 0 && markdown[n - 1].isSpace())
            --n;
        return markdown.mid(n);
    };
    std::vector<Node> inlineNodes;
    const QString before = leadingSpace();
    if (!before.isEmpty() && before.size() < markdown.size())
        inlineNodes.push_back(Node::text(before));
    for (const Node& child : first.content())
        inlineNodes.push_back(child);
    if (doc.childCount() == 1) {
        const QString after = trailingSpace();
        if (!after.isEmpty() && after.size() < markdown.size())
            inlineNodes.push_back(Node::text(after));
    }
    std::vector<Node> blocks{first.copy(Fragment(std::move(inlineNodes)))};
    for (int i = 1; i < doc.childCount(); ++i)
        blocks.push_back(doc.child(i));
    // The first paragraph is open at its start, so its content joins the text it lands in.
    return Slice(Fragment(std::move(blocks)), 1, doc.childCount() == 1 ? 1 : 0);
}

} // namespace zorel::editor::format
