#include "editor/format/detail/parsed_note.h"

#include "editor/format/detail/byte_search.h"
#include "editor/format/detail/cmark_html_tree.h"
#include "editor/format/detail/costly_paragraphs.h"
#include "editor/format/detail/costly_tables.h"
#include "editor/format/detail/footnotes.h"
#include "editor/format/detail/inline_html_scope.h"
#include "editor/format/detail/link_destination.h"
#include "editor/model/large_pages.h"

#include <QList>

#include <algorithm>
#include <optional>
#include <vector>

namespace zorel::editor::format {

namespace {

// Containers nested deeper than this are read as their source text, not as structure.
constexpr int maxNesting = 100;

bool isContainer(cmark_node_type type) {
    return type == CMARK_NODE_BLOCK_QUOTE || type == CMARK_NODE_LIST || type == CMARK_NODE_ITEM;
}

// The source text of a block from its first column on, line by line.
QByteArray sourceText(cmark_node* node, const QList<QByteArray>& lines) {
    const int first = cmark_node_get_start_line(node);
    const int last = std::min<int>(cmark_node_get_end_line(node), int(lines.size()));
    const int column = std::max(1, cmark_node_get_start_column(node));
    QByteArray text;
    for (int line = std::max(1, first); line <= last; ++line) {
        if (!text.isEmpty())
            text += '\n';
        text += lines[line - 1].mid(column - 1);
    }
    return text;
}

// The length of the UTF-8 sequence at `pos` if it encodes a character that an HTML parser
// turns into U+FFFD where it stands as it is (a C0 control other than white space, DEL, or a
// noncharacter) but keeps where it is written as a reference; 0 otherwise. C1 controls are
// not among them: a reference to one reads as a windows-1252 character (control_stand_ins.h).
qsizetype replacedCharacterBytes(const QByteArray& utf8, qsizetype pos) {
    const auto byte = [&](qsizetype at) {
        return at < utf8.size() ? static_cast<unsigned char>(utf8[at]) : 0u;
    };
    const unsigned lead = byte(pos);
    if ((lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\f' && lead != '\r' &&
         lead != 0) ||
        lead == 0x7F)
        return 1;
    // U+FDD0 to U+FDEF, U+FFFE and U+FFFF.
    if (lead == 0xEF)
        return (byte(pos + 1) == 0xB7 && byte(pos + 2) >= 0x90 && byte(pos + 2) <= 0xAF) ||
                       (byte(pos + 1) == 0xBF && byte(pos + 2) >= 0xBE)
                   ? 3
                   : 0;
    // The last two characters of planes 1 to 16: U+1FFFE, U+1FFFF, ... U+10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4)
        return (byte(pos + 1) & 0x0F) == 0x0F && byte(pos + 2) == 0xBF && byte(pos + 3) >= 0xBE ? 4
                                                                                                : 0;
    return 0;
}

// cmark's HTML with the characters a general HTML parser would replace written as
// references, so that parsing it gives the text the note has. Raw control characters in
// cmark's HTML can only stand in text and attribute values: every other place they could be
// (comments, script, tag names) is kept source, which the HTML holds escaped.
QByteArray withReplacedCharactersAsReferences(QByteArray html) {
    QByteArray result;
    qsizetype copied = 0;
    for (qsizetype pos = 0; pos < html.size();) {
        const qsizetype bytes = replacedCharacterBytes(html, pos);
        if (bytes == 0) {
            ++pos;
            continue;
        }
        if (result.isEmpty())
            result.reserve(html.size() + 64);
        result += QByteArrayView(html).sliced(copied, pos - copied);
        const uint character = QString::fromUtf8(html.constData() + pos, bytes).toUcs4().value(0);
        result += "&#" + QByteArray::number(character) + ';';
        pos += bytes;
        copied = pos;
    }
    if (copied == 0)
        return html;
    result += QByteArrayView(html).sliced(copied);
    return result;
}

// New nodes take their memory where the tree's come from: cmark joins only such nodes.
void replaceWithParagraph(cmark_node* node, const QByteArray& text, cmark_mem* mem) {
    cmark_node* paragraph = cmark_node_new_with_mem(CMARK_NODE_PARAGRAPH, mem);
    cmark_node* literal = cmark_node_new_with_mem(CMARK_NODE_TEXT, mem);
    cmark_node_set_literal(literal, text.constData());
    cmark_node_append_child(paragraph, literal);
    cmark_node_replace(node, paragraph);
    cmark_node_free(node);
}

// The text of an autolink ("<" address ">"): one text child, the address itself (or its
// mail address), exactly two characters shorter than the link's source.
std::optional<QByteArray> autolinkText(cmark_node* link, const QByteArray& url) {
    cmark_node* child = cmark_node_first_child(link);
    if (cmark_node_get_type(link) != CMARK_NODE_LINK || !child || cmark_node_next(child) ||
        cmark_node_get_type(child) != CMARK_NODE_TEXT ||
        cmark_node_get_start_line(link) != cmark_node_get_end_line(link))
        return std::nullopt;
    const QByteArray text = cmark_node_get_literal(child);
    const int width = cmark_node_get_end_column(link) - cmark_node_get_start_column(link) + 1;
    if ((text != url && "mailto:" + text != url) || width != text.size() + 2)
        return std::nullopt;
    return text;
}

// A link or image whose destination is refused stays as the text it was written as.
void replaceWithSource(cmark_node* node, const QByteArray& url, cmark_mem* mem) {
    if (const std::optional<QByteArray> text = autolinkText(node, url)) {
        cmark_node* source = cmark_node_new_with_mem(CMARK_NODE_TEXT, mem);
        cmark_node_set_literal(source, ('<' + *text + '>').constData());
        cmark_node_replace(node, source);
        cmark_node_free(node);
        return;
    }
    const bool image = cmark_node_get_type(node) == CMARK_NODE_IMAGE;
    QByteArray tail = "](" + url;
    const QByteArray title = cmark_node_get_title(node);
    if (!title.isEmpty())
        tail += " \"" + title + '"';
    tail += ')';
    cmark_node* open = cmark_node_new_with_mem(CMARK_NODE_TEXT, mem);
    cmark_node_set_literal(open, image ? "![" : "[");
    cmark_node_insert_before(node, open);
    while (cmark_node* child = cmark_node_first_child(node)) {
        cmark_node_unlink(child);
        cmark_node_insert_before(node, child);
    }
    cmark_node* close = cmark_node_new_with_mem(CMARK_NODE_TEXT, mem);
    cmark_node_set_literal(close, tail.constData());
    cmark_node_insert_before(node, close);
    cmark_node_unlink(node);
    cmark_node_free(node);
}

// Readies cmark's tree in one walk: containers deeper than the limit become paragraphs of
// their source text (what is inside them is not walked), what the document has no node for
// is kept as source, code blocks lose the line feed that ends every block's content,
// elements opened by inline HTML close with their block, and link and image destinations
// are normalised, the refused ones left as the text they were written as.
void prepareTree(ParsedNote& note, const QByteArray& utf8,
                 const std::vector<cmark_node*>& footnoteDefinitions) {
    cmark_node* root = note.root.get();
    cmark_mem* mem = note.parser.allocator();
    SourceKeeper keeper(utf8, note.keptSources, mem);
    keeper.nameFootnotes(footnoteDefinitions);
    std::vector<cmark_node*> tooDeep;
    std::vector<cmark_node*> refused;
    InlineHtmlScope inlineHtml;
    cmark_iter* iter = cmark_iter_new(root);
    int depth = 0;
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(node);
        if (isContainer(type)) {
            if (event == CMARK_EVENT_EXIT) {
                --depth;
            } else if (++depth > maxNesting) {
                tooDeep.push_back(node);
                --depth;
                cmark_iter_reset(iter, node, CMARK_EVENT_EXIT);
            }
            continue;
        }
        if (event != CMARK_EVENT_ENTER)
            continue;
        if (keeper.visit(node)) {
            cmark_iter_reset(iter, node, CMARK_EVENT_EXIT);
            continue;
        }
        if (type == CMARK_NODE_HTML_INLINE) {
            inlineHtml.add(node);
        } else if (type == CMARK_NODE_CODE_BLOCK) {
            QByteArray code = cmark_node_get_literal(node);
            if (code.endsWith('\n')) {
                code.chop(1);
                cmark_node_set_literal(node, code.constData());
            }
        } else if (type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE) {
            const QString url = QString::fromUtf8(cmark_node_get_url(node));
            const QString normalized = normalizeDestination(url);
            if (isRefusedDestination(normalized))
                refused.push_back(node);
            else if (normalized != url)
                cmark_node_set_url(node, normalized.toUtf8().constData());
        }
    }
    cmark_iter_free(iter);
    inlineHtml.finish(mem);

    keeper.keepDefinitionsInUse(root);
    keeper.replaceKept();
    if (!tooDeep.empty()) {
        QList<QByteArray> lines = utf8.split('\n');
        for (QByteArray& line : lines)
            if (line.endsWith('\r'))
                line.chop(1);
        for (cmark_node* node : tooDeep)
            replaceWithParagraph(node, sourceText(node, lines), mem);
    }
    // Innermost first: an image inside a refused link is handled before the link moves it.
    for (auto it = refused.rbegin(); it != refused.rend(); ++it)
        replaceWithSource(*it, cmark_node_get_url(*it), mem);
}

// cmark ends a line at a lone "\r" too, but kept source is taken from lines split at
// "\n": such a line is given the "\n" that both count.
QByteArray withLoneCarriageReturnsAsLineFeeds(QByteArray utf8) {
    for (qsizetype pos = utf8.indexOf('\r'); pos >= 0; pos = utf8.indexOf('\r', pos + 1))
        if (pos + 1 == utf8.size() || utf8[pos + 1] != '\n')
            utf8[pos] = '\n';
    return utf8;
}

// cmark reads a NUL as U+FFFD: replaced before, the text that source is sliced from counts
// its columns as cmark does, and kept source holds no NUL to end the C strings it is handed
// on in.
QByteArray withNulsAsReplacementCharacters(QByteArray utf8) {
    if (utf8.contains('\0'))
        utf8.replace('\0', "\xEF\xBF\xBD");
    return utf8;
}

// The byte offset where the line (from 1) begins.
qsizetype startOfLine(const QByteArray& utf8, int line) {
    qsizetype at = 0;
    for (int number = 1; number < line && at >= 0; ++number) {
        at = utf8.indexOf('\n', at);
        if (at >= 0)
            ++at;
    }
    return at < 0 ? utf8.size() : at;
}

// The text as UTF-8, as QString::toUtf8 gives it. A long note's is converted a part at a
// time into memory advised for large pages: toUtf8 takes room for three bytes a character at
// once, and its pages are fresh, faulted in 4 KB at a time.
QByteArray utf8Of(const QString& text) {
    if (size_t(text.size()) * 3 < editor::detail::largePagesAdvisedFrom)
        return text.toUtf8();
    constexpr qsizetype partSize = 16 * 1024;
    QByteArray utf8;
    utf8.reserve(text.size() + text.size() / 2);
    editor::detail::adviseLargePages(utf8.data(), size_t(utf8.capacity()));
    const QStringView all(text);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = std::min(all.size(), start + partSize);
        while (end < all.size() && all[end - 1].isHighSurrogate()) // a pair stays whole
            ++end;
        utf8 += all.sliced(start, end - start).toUtf8();
        start = end;
    }
    return utf8;
}

} // namespace

ParsedNote::ParsedNote(qsizetype bytes, Footnotes footnotes)
    : parser(bytes <= CmarkParser::arenaLimit ? CmarkParser::Memory::Arena
                                              : CmarkParser::Memory::Heap,
             footnotes),
      bytes(bytes) {}

QByteArray preparedSource(const QString& markdown) {
    return preparedSourceFromUtf8(utf8Of(markdown));
}

QByteArray preparedSourceFromUtf8(QByteArray utf8) {
    return splitCostlyParagraphs(withoutCostlyTables(
        withLoneCarriageReturnsAsLineFeeds(withNulsAsReplacementCharacters(std::move(utf8)))));
}

std::unique_ptr<ParsedNote> parseNote(const QString& markdown) {
    return parsePreparedSource(preparedSource(markdown));
}

std::unique_ptr<ParsedNote> parsePreparedSource(const QByteArray& utf8) {
    const bool mayHaveFootnotes = containsBytes(utf8, "[^");
    // What cmark parses; kept source is taken from the text as written.
    const QByteArray parsed = mayHaveFootnotes ? withRepeatedFootnoteLabelsMadeUnique(utf8) : utf8;
    const QByteArray references =
        mayHaveFootnotes ? referencesToEveryFootnote(parsed) : QByteArray();
    std::optional<int> openBlockLine;
    if (!references.isEmpty()) {
        // The note goes before another is made: arenas live and die in stack order.
        auto note = std::make_unique<ParsedNote>(utf8.size(), Footnotes::Read);
        note->root = note->parser.parse(parsed + references);
        const int addedLine = int(utf8.count('\n')) + 3;
        if (const auto definitions = restoreFootnotes(note->root.get(), addedLine)) {
            prepareTree(*note, utf8, *definitions);
            return note;
        }
        openBlockLine = lineOfBlockOpenAtEnd(note->root.get(), addedLine);
    }
    auto note = std::make_unique<ParsedNote>(utf8.size(), references.isEmpty() ? Footnotes::Text
                                                                               : Footnotes::Read);
    note->root = note->parser.parse(parsed);
    prepareTree(*note, utf8, {});
    if (openBlockLine && *openBlockLine > 1)
        note->footnotesKeptBefore = startOfLine(utf8, *openBlockLine);
    return note;
}

QByteArray ParsedNote::html() const {
    return withReplacedCharactersAsReferences(parser.renderHtml(root.get()));
}

std::optional<HtmlTree> ParsedNote::htmlTree(HtmlTree spare) const {
    return htmlTreeFromCmark(root.get(), parser, bytes, std::move(spare));
}

QByteArray markdownToHtml(const QString& markdown) {
    return parseNote(markdown)->html();
}

std::optional<HtmlTree> markdownToHtmlTree(const QString& markdown) {
    return parseNote(markdown)->htmlTree();
}

} // namespace zorel::editor::format
