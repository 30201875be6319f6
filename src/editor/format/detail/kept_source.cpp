#include "editor/format/detail/kept_source.h"

#include "editor/format/detail/byte_search.h"
#include "editor/format/detail/footnotes.h"
#include "editor/format/detail/inline_html_scope.h"
#include "editor/format/detail/link_definitions.h"
#include "editor/format/detail/markdown_escape.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zorel::editor::format {

namespace {

bool containsImage(cmark_node* link) {
    bool found = false;
    cmark_iter* iter = cmark_iter_new(link);
    for (cmark_event_type event; !found && (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;)
        found = cmark_node_get_type(cmark_iter_get_node(iter)) == CMARK_NODE_IMAGE;
    cmark_iter_free(iter);
    return found;
}

// Whether text inside the link (its image's description too) holds a backtick. Written as
// it stands, such a backtick pairs with nothing inside the link and opens a code span with
// the first backtick after it.
bool holdsBacktickText(cmark_node* link) {
    bool found = false;
    cmark_iter* iter = cmark_iter_new(link);
    for (cmark_event_type event; !found && (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        found = cmark_node_get_type(node) == CMARK_NODE_TEXT &&
                std::strchr(cmark_node_get_literal(node), '`');
    }
    cmark_iter_free(iter);
    return found;
}

// The link as cmark writes it back as markdown; empty if it cannot.
QByteArray renderedLink(cmark_node* link) {
    char* rendered = cmark_render_commonmark_with_mem(link, CMARK_OPT_DEFAULT, 0,
                                                      cmark_get_default_mem_allocator());
    if (!rendered)
        return {};
    QByteArray text = QByteArray(rendered).trimmed();
    std::free(rendered);
    return text;
}

// What the text reads as, if a link alone, as cmark writes that link; empty otherwise.
QByteArray renderedAsReadBack(const QByteArray& text) {
    cmark_node* document =
        cmark_parse_document(text.constData(), size_t(text.size()), CMARK_OPT_DEFAULT);
    cmark_node* paragraph = cmark_node_first_child(document);
    cmark_node* read = paragraph ? cmark_node_first_child(paragraph) : nullptr;
    const bool link = paragraph && !cmark_node_next(paragraph) && read && !cmark_node_next(read) &&
                      cmark_node_get_type(read) == CMARK_NODE_LINK;
    QByteArray rendered = link ? renderedLink(read) : QByteArray();
    cmark_node_free(document);
    return rendered;
}

QByteArray withoutCarriageReturns(QByteArray text) {
    if (text.contains('\r'))
        text.replace("\r\n", "\n").replace('\r', '\n');
    return text;
}

// Blank lines at a block's end are the separation before the next block, which the writer
// adds itself: kept, they would grow by one on every save.
QByteArray withoutTrailingBlankLines(QByteArray text) {
    while (text.endsWith('\n')) {
        text.chop(1);
        const qsizetype lineStart = text.lastIndexOf('\n') + 1;
        const QByteArrayView line = QByteArrayView(text).sliced(lineStart);
        if (lineStart == 0 ||
            !std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; }))
            break;
        text.truncate(lineStart);
    }
    return text;
}

QByteArray escapeHtml(const QByteArray& text) {
    QByteArray escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The elements read as marks (or a line break) when they have no attributes.
const QByteArray plainMarkTags[] = {"strong", "b",      "em", "i",    "s",
                                    "del",    "strike", "u",  "code", "br"};

// One tag of HTML: its name in lower case, whether it closes, and its attribute names.
struct Tag {
    QString name;
    bool closing = false;
    QStringList attributes;
};

// The tag at the start of the text; none for a comment, a declaration, a processing
// instruction or anything that is not a tag.
std::optional<Tag> parseTag(QStringView html) {
    // Most tags in notes are bare ("<u>", "</u>"): those are read without the expression.
    auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const qsizetype nameStart = html.startsWith(u"</") ? 2 : 1;
    qsizetype nameEnd = nameStart;
    if (html.startsWith(u'<') && nameEnd < html.size() && isLetter(html[nameEnd])) {
        while (nameEnd < html.size() &&
               (isLetter(html[nameEnd]) || (html[nameEnd] >= u'0' && html[nameEnd] <= u'9') ||
                html[nameEnd] == u'-'))
            ++nameEnd;
        if (nameEnd + 1 == html.size() && html[nameEnd] == u'>')
            return Tag{html.sliced(nameStart, nameEnd - nameStart).toString().toLower(),
                       nameStart == 2,
                       {}};
    }
    static const QRegularExpression tag(QStringLiteral(
        R"(^<(/?)([A-Za-z][A-Za-z0-9-]*)((?:\s+[^\s"'>/=]+(?:\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'=<>`]+))?)*)\s*/?>)"));
    static const QRegularExpression attribute(
        QStringLiteral(R"(([^\s"'>/=]+)(?:\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'=<>`]+))?)"));
    const QRegularExpressionMatch match = tag.match(html.toString());
    if (!match.hasMatch())
        return std::nullopt;
    Tag result;
    result.closing = !match.capturedView(1).isEmpty();
    result.name = match.captured(2).toLower();
    for (auto it = attribute.globalMatch(match.captured(3)); it.hasNext();)
        result.attributes.append(it.next().captured(1).toLower());
    return result;
}

bool attributesAmong(const Tag& tag, std::initializer_list<const char*> names) {
    return std::all_of(tag.attributes.begin(), tag.attributes.end(), [&](const QString& given) {
        return std::any_of(names.begin(), names.end(),
                           [&](const char* name) { return given == QLatin1String(name); });
    });
}

// Whether an opening tag reads as a mark (or a line break) that writes back what it says.
bool readsAsMark(const Tag& tag) {
    if (std::any_of(std::begin(plainMarkTags), std::end(plainMarkTags),
                    [&](const QByteArray& name) { return tag.name == QLatin1StringView(name); }))
        return tag.attributes.isEmpty();
    if (tag.name == u"a")
        return tag.attributes.contains(QStringLiteral("href")) &&
               attributesAmong(tag, {"href", "title"});
    if (tag.name == u"span")
        return tag.attributes == QStringList{QStringLiteral("style")};
    return false;
}

// A tag of a mark written bare ("<u>", "</strong>"), as most tags in notes are: its name in
// lower case and whether it closes, found without converting or parsing the tag. Such a
// tag always reads as its mark. None for any other tag.
struct BareMarkTag {
    const QByteArray* name;
    bool closing;
};

std::optional<BareMarkTag> bareMarkTag(QByteArrayView html) {
    const bool closing = html.startsWith("</");
    const qsizetype nameStart = closing ? 2 : 1;
    if (!html.startsWith('<') || !html.endsWith('>') || html.size() < nameStart + 2)
        return std::nullopt;
    const QByteArrayView name = html.sliced(nameStart, html.size() - nameStart - 1);
    for (const QByteArray& candidate : plainMarkTags)
        if (name.compare(candidate, Qt::CaseInsensitive) == 0)
            return BareMarkTag{&candidate, closing};
    return std::nullopt;
}

} // namespace

bool htmlBlockReadsAsNodes(QByteArrayView utf8) {
    static const QStringList blocks{
        QStringLiteral("p"),  QStringLiteral("h1"),         QStringLiteral("h2"),
        QStringLiteral("h3"), QStringLiteral("h4"),         QStringLiteral("h5"),
        QStringLiteral("h6"), QStringLiteral("blockquote"), QStringLiteral("ul"),
        QStringLiteral("ol"), QStringLiteral("li"),         QStringLiteral("pre"),
        QStringLiteral("hr")};
    const QString html = QString::fromUtf8(utf8);
    std::vector<QString> open;
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        // A tag ends at its first ">"; one that holds a ">" in a quoted value is kept.
        const qsizetype end = html.indexOf(u'>', at);
        const std::optional<Tag> tag =
            end < 0 ? std::nullopt : parseTag(QStringView(html).sliced(at, end + 1 - at));
        if (!tag) {
            const QChar next = at + 1 < html.size() ? html[at + 1] : QChar();
            if (next.isLetter() || next == u'/' || next == u'!' || next == u'?')
                return false;
            continue; // a lone "<" is text
        }
        const bool known = blocks.contains(tag->name)
                               ? (tag->name == u"ol" ? attributesAmong(*tag, {"start"})
                                                     : tag->attributes.isEmpty())
                           : tag->closing ? true
                                          : readsAsMark(*tag);
        if (!known)
            return false;
        if (tag->closing) {
            if (open.empty() || open.back() != tag->name)
                return false;
            open.pop_back();
        } else if (!isVoidElement(tag->name.toLatin1())) {
            open.push_back(tag->name);
        }
    }
    return open.empty();
}

SourceKeeper::SourceKeeper(const QByteArray& utf8, std::deque<KeptSource>& store, cmark_mem* mem)
    : m_utf8(utf8), m_store(store), m_mem(mem), m_table(cmark_find_syntax_extension("table")) {}

const QList<QByteArray>& SourceKeeper::lines() const {
    if (m_lines.isEmpty())
        m_lines = m_utf8.split('\n');
    return m_lines;
}

void SourceKeeper::nameFootnotes(const std::vector<cmark_node*>& definitions) {
    // Most notes define no footnote: their lines are split only where something else is
    // looked for in them.
    if (definitions.empty())
        return;
    static const QRegularExpression anyLabel(QStringLiteral(R"(\[\^([^\]]+)\]:)"));
    for (cmark_node* definition : definitions) {
        const int line = cmark_node_get_start_line(definition);
        const QByteArray text =
            line >= 1 && line <= lines().size() ? lines()[line - 1] : QByteArray();
        // A definition opened inside another on its line takes the label at its place.
        QByteArray label = footnoteLabelOpenedBefore(text, cmark_node_get_start_column(definition));
        if (label.isEmpty()) // not where a line's definitions open: the first label on it
            label = anyLabel.match(QString::fromUtf8(text)).captured(1).toUtf8();
        m_footnoteLabels.push_back(label);
    }
}

bool SourceKeeper::visit(cmark_node* node) {
    if (cmark_syntax_extension* extension = cmark_node_get_syntax_extension(node)) {
        if (extension == m_table && std::strcmp(cmark_node_get_type_string(node), "table") == 0) {
            keep(node, "table", tableSource(node));
            return true;
        }
        return false;
    }
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_HTML_BLOCK: {
        const QByteArray html = withoutTrailingBlankLines(cmark_node_get_literal(node));
        if (htmlBlockReadsAsNodes(html))
            return false;
        keep(node, "html", html);
        return true;
    }
    case CMARK_NODE_FOOTNOTE_DEFINITION:
        keep(node, "footnote", footnoteDefinitionSource(node));
        return true;
    case CMARK_NODE_FOOTNOTE_REFERENCE:
        keep(node, {}, footnoteReferenceSource(node));
        return true;
    case CMARK_NODE_LINK: {
        if (!containsImage(node))
            return false;
        keep(node, {}, linkSource(node));
        return true;
    }
    case CMARK_NODE_HTML_INLINE:
        return visitInlineHtml(node);
    default:
        return false;
    }
}

// Inline HTML is read as marks where its tags are marks; any other tag, and the closing
// tag of a kept one, is kept.
bool SourceKeeper::visitInlineHtml(cmark_node* node) {
    cmark_node* block = blockOfInline(node);
    if (!block)
        return false;
    if (block != m_inlineParent) {
        m_inlineParent = block;
        m_openTags.clear();
    }
    const QByteArrayView html(cmark_node_get_literal(node));
    bool kept = true;
    if (const std::optional<BareMarkTag> bare = bareMarkTag(html)) {
        if (bare->closing) {
            kept = closeTag(*bare->name);
        } else {
            kept = false;
            openTag({*bare->name, kept});
        }
    } else if (const std::optional<Tag> tag = parseTag(QString::fromUtf8(html))) {
        if (tag->closing) {
            kept = closeTag(tag->name.toLatin1());
        } else {
            kept = !readsAsMark(*tag);
            openTag({tag->name.toLatin1(), kept});
        }
    }
    if (kept)
        keep(node, {}, html.toByteArray());
    return kept;
}

void SourceKeeper::openTag(OpenTag tag) {
    if (!isVoidElement(tag.name))
        m_openTags.push_back(std::move(tag));
}

bool SourceKeeper::closeTag(const QByteArray& name) {
    auto open = std::find_if(m_openTags.rbegin(), m_openTags.rend(),
                             [&](const OpenTag& t) { return t.name == name; });
    if (open == m_openTags.rend())
        return true;
    const bool kept = open->kept;
    // A kept element is inert text to the HTML reader: closing it leaves the marks opened
    // inside it open. Closing a mark closes the marks it holds, but an HTML parser opens
    // formatting elements (bold, underline, code, ...) again after it.
    const auto at = m_openTags.erase(std::prev(open.base()));
    if (!kept)
        m_openTags.erase(std::remove_if(at, m_openTags.end(),
                                        [](const OpenTag& inner) {
                                            return !inner.kept && !isFormattingElement(inner.name);
                                        }),
                         m_openTags.end());
    return kept;
}

void SourceKeeper::keep(cmark_node* node, QByteArray kind, QByteArray text) {
    m_store.push_back({std::move(kind), withoutCarriageReturns(std::move(text))});
    m_kept.emplace_back(node, &m_store.back());
}

cmark_node* SourceKeeper::customNode(KeptSource* kept) const {
    const bool block = !kept->kind.isEmpty();
    cmark_node* custom =
        cmark_node_new_with_mem(block ? CMARK_NODE_CUSTOM_BLOCK : CMARK_NODE_CUSTOM_INLINE, m_mem);
    // The same elements the HTML writer gives these nodes.
    const QByteArray html = block ? "<pre data-source-kind=\"" + kept->kind + "\">" +
                                        escapeHtml(kept->text) + "</pre>"
                                  : "<span data-inline-source=\"" + escapeHtml(kept->text) +
                                        "\">" + escapeHtml(kept->text) + "</span>";
    cmark_node_set_on_enter(custom, html.constData());
    cmark_node_set_user_data(custom, kept);
    return custom;
}

// cmark takes link reference definitions out of the tree, writing the links that use them
// out in full; kept source, though, holds its links as they were written. The definitions
// those links point to stay. Only those at the top of the note are found: the lines no
// top-level block holds that are not blank are what is left of the paragraphs of
// definitions cmark took out.
void SourceKeeper::keepDefinitionsInUse(cmark_node* root) {
    if (!containsBytes(m_utf8, "]:"))
        return;
    QSet<QString> used;
    for (const KeptSource& kept : m_store)
        if (kept.kind == "table" || kept.kind == "footnote")
            used.unite(bracketedLabels(kept.text));
    if (used.isEmpty())
        return;
    const int lineCount = int(lines().size());
    std::vector<bool> held(size_t(lineCount) + 1, false);
    std::vector<cmark_node*> blocks;
    for (cmark_node* block = cmark_node_first_child(root); block; block = cmark_node_next(block)) {
        blocks.push_back(block);
        const int first = cmark_node_get_start_line(block);
        const int last = std::min(cmark_node_get_end_line(block), lineCount);
        for (int line = first; first > 0 && line <= last; ++line) // 0: a block with no place
            held[size_t(line)] = true;
    }
    const auto isDefinitionLine = [&](int line) {
        return !held[size_t(line)] && !lines()[line - 1].trimmed().isEmpty();
    };
    for (int first = 1; first <= lineCount; ++first) {
        if (!isDefinitionLine(first))
            continue;
        int last = first;
        while (last < lineCount && isDefinitionLine(last + 1))
            ++last;
        QByteArray text = definitionsUsed(lines(), first, last, used);
        if (!text.isEmpty()) {
            m_store.push_back({"linkDefinitions", std::move(text)});
            cmark_node* custom = customNode(&m_store.back());
            const auto after = std::find_if(blocks.begin(), blocks.end(), [&](cmark_node* block) {
                return cmark_node_get_start_line(block) > last;
            });
            if (after == blocks.end())
                cmark_node_append_child(root, custom);
            else
                cmark_node_insert_before(*after, custom);
        }
        first = last;
    }
}

void SourceKeeper::replaceKept() {
    for (const auto& [node, kept] : m_kept) {
        cmark_node* custom = customNode(kept);
        if (cmark_node_replace(node, custom))
            cmark_node_free(node);
        else
            cmark_node_free(custom);
    }
    m_kept.clear();
}

// The text of an inline node that stands on one line, as the note has it; empty otherwise.
QByteArray SourceKeeper::lineSlice(cmark_node* node, cmark_node* block, int linesBehind) const {
    int line = cmark_node_get_start_line(node) + linesBehind;
    int first = cmark_node_get_start_column(node);
    int last = cmark_node_get_end_column(node);
    if (line < 1 || cmark_node_get_start_line(node) != cmark_node_get_end_line(node) ||
        line > lines().size() || first < 1 || last < first)
        return {};
    // Where a line's text starts: container prefixes and white space are not counted.
    const auto textStart = [](const QByteArray& text) {
        int start = 0;
        while (start < text.size() &&
               (text[start] == ' ' || text[start] == '\t' || text[start] == '>'))
            ++start;
        return start;
    };
    // After a soft break cmark counts columns anew, from where the line's text starts, as if
    // it started at the block's own column.
    if (block && cmark_node_get_start_line(node) > cmark_node_get_start_line(block)) {
        const int shift = textStart(lines()[line - 1]) - (cmark_node_get_start_column(block) - 1);
        first += shift;
        last += shift;
    }
    // After a backslash hard break cmark goes on counting columns from the line before, as
    // if the paragraph's lines were one: the line's bytes and its line feed, then the next
    // line from where its text starts.
    while (first > lines()[line - 1].size() && line < lines().size()) {
        const int passed = int(lines()[line - 1].size()) + 1;
        const int shift = textStart(lines()[line]) - passed;
        first += shift;
        last += shift;
        ++line;
    }
    if (first < 1 || last > lines()[line - 1].size())
        return {};
    return lines()[line - 1].mid(first - 1, last - first + 1);
}

// A paragraph whose last line a table took as its header is read again by cmark on its own:
// it has no lines, and the lines and columns of what it holds count from 0 within it, not
// in the note. Nothing of it is looked for in the note's text, so that it reads the same
// wherever it stands.
bool SourceKeeper::hasPlaceInNote(cmark_node* block) {
    return !block || cmark_node_get_start_line(block) > 0;
}

QByteArray SourceKeeper::sliceWhere(cmark_node* node,
                                    const std::function<bool(const QByteArray&)>& fits) const {
    // cmark does not count the line a backslash break (or a code span or tag over lines)
    // ends as a line, but starts counting columns anew after a soft break: after both, its
    // line number is behind by as many lines, and the slice from the line it names is wrong.
    // The block's later lines are tried in turn; only a slice that fits is taken. Text of
    // another block is never looked at, where the same text could stand at the same place.
    constexpr int mostLinesBehind = 32;
    cmark_node* block = blockOfInline(node);
    if (!hasPlaceInNote(block))
        return {};
    const int lastLine = block ? cmark_node_get_end_line(block) : cmark_node_get_start_line(node);
    for (int behind = 0; behind <= mostLinesBehind; ++behind) {
        if (behind > 0 && cmark_node_get_start_line(node) + behind > lastLine)
            break;
        const QByteArray slice = lineSlice(node, block, behind);
        if (!slice.isEmpty() && fits(slice))
            return slice;
    }
    return {};
}

// The source of a link holding an image. The slice of the note is kept where it reads as
// that link: its place on a line is worked out from cmark's line and columns, which are not
// always where the link is, so a slice from the wrong place is refused. Otherwise cmark
// writes the link, and where that text reads back as another link (a character reference
// it writes for a control character changes how the delimiters beside it read), as what it
// reads back as.
QByteArray SourceKeeper::linkSource(cmark_node* link) const {
    QByteArray rendered = renderedLink(link);
    // A reference to a definition would point nowhere once the definition is gone: such a
    // link is written out in full. So is one with a backtick in its text, which cmark
    // escapes.
    const QByteArray slice =
        holdsBacktickText(link) ? QByteArray() : sliceWhere(link, [&](const QByteArray& candidate) {
            return candidate.startsWith('[') && candidate.endsWith(')') &&
                   !candidate.contains("][") && renderedAsReadBack(candidate) == rendered;
        });
    if (!slice.isEmpty())
        return slice;
    for (int round = 0; round < 3; ++round) {
        const QByteArray again = renderedAsReadBack(rendered);
        if (again.isEmpty() || again == rendered)
            break;
        rendered = again;
    }
    return rendered;
}

// Whole lines of a block; on each line the first `column` - 1 bytes are the prefixes of
// the containers it stands in, removed as far as they are white space or quote markers
// (the first line's marker of a list item is cut by the caller).
QByteArray SourceKeeper::blockLines(int first, int last, int column) const {
    last = std::min<int>(last, int(lines().size()));
    QByteArray text;
    for (int line = std::max(1, first); line <= last; ++line) {
        QByteArray content = lines()[line - 1];
        if (content.endsWith('\r'))
            content.chop(1);
        qsizetype cut = 0;
        while (cut < column - 1 && cut < content.size() &&
               (content[cut] == ' ' || content[cut] == '\t' || content[cut] == '>'))
            ++cut;
        if (line > first)
            text += '\n';
        text += content.mid(cut);
    }
    // Blank lines that end the block belong to what follows.
    while (text.endsWith('\n') || text.endsWith(' ') || text.endsWith('\t')) {
        const qsizetype lineStart = text.lastIndexOf('\n') + 1;
        if (!text.mid(lineStart).trimmed().isEmpty())
            break;
        text.truncate(std::max<qsizetype>(0, lineStart - 1));
    }
    return text;
}

// A table's lines: its header, its delimiter row and a line for each row. cmark gives the
// table the start of the paragraph its header line ended, so the start is counted back
// from the end.
QByteArray SourceKeeper::tableSource(cmark_node* table) const {
    int rows = 0;
    for (cmark_node* row = cmark_node_first_child(table); row; row = cmark_node_next(row))
        ++rows;
    const int last = cmark_node_get_end_line(table);
    const int first = last - rows;
    const int column = cmark_node_get_start_column(table);
    QByteArray text = blockLines(first, last, column);
    if (first == cmark_node_get_start_line(table)) {
        // The first line may carry a list item's marker, which the prefix rule keeps.
        if (lines().size() >= first && first >= 1) {
            QByteArray line = lines()[first - 1];
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype newline = text.indexOf('\n');
            text = line.mid(column - 1) + (newline < 0 ? QByteArray() : text.mid(newline));
        }
    } else {
        // The header line continued a paragraph, whose lines may start with white space that
        // a table of its own would not keep: it goes, as there.
        qsizetype indent = 0;
        while (indent < text.size() && (text[indent] == ' ' || text[indent] == '\t'))
            ++indent;
        text.remove(0, indent);
    }
    // The writer's form feed before a header line that would open another block; any other
    // form feed is the note's own.
    const qsizetype headerEnd = text.indexOf('\n');
    const QByteArrayView header =
        QByteArrayView(text).first(headerEnd < 0 ? text.size() : headerEnd);
    if (header.startsWith('\f') && tableHeaderOpensOtherBlock(QString::fromUtf8(header.sliced(1))))
        text.remove(0, 1);
    return text;
}

// The spaces before a footnote definition's label on its first line that belong to no
// container: all of them at the top of the note, all but the one after a quote's marker in a
// quote. (Those after a list item's marker are the item's.)
qsizetype SourceKeeper::ownIndent(cmark_node* definition, const QByteArray& firstLine,
                                  qsizetype label) {
    qsizetype spaces = 0;
    while (spaces < label && firstLine[label - spaces - 1] == ' ')
        ++spaces;
    switch (cmark_node_get_type(cmark_node_parent(definition))) {
    case CMARK_NODE_DOCUMENT:
        return spaces == label ? spaces : 0;
    case CMARK_NODE_BLOCK_QUOTE:
        return spaces > 0 && firstLine[label - spaces - 1] == '>' ? spaces - 1 : 0;
    default:
        return 0;
    }
}

QByteArray SourceKeeper::footnoteDefinitionSource(cmark_node* definition) const {
    // Inside a quote or a list item its lines start where its label does, less the spaces
    // before the label that are the definition's own and not a container's: its later lines
    // need four spaces of their own to stay in it.
    const int first = cmark_node_get_start_line(definition);
    const QByteArray firstLine =
        first >= 1 && first <= lines().size() ? lines()[first - 1] : QByteArray();
    const qsizetype label = firstLine.indexOf("[^");
    QByteArray text =
        blockLines(first, cmark_node_get_end_line(definition),
                   int(std::max<qsizetype>(label, 0) - ownIndent(definition, firstLine, label)) + 1);
    // The first line may carry a list item's marker, which the prefix rule keeps.
    if (label > 0) {
        const qsizetype firstLineEnd = text.indexOf('\n');
        const qsizetype marker = text.indexOf("[^");
        if (marker > 0 && (firstLineEnd < 0 || marker < firstLineEnd))
            text.remove(0, marker);
    }
    return text;
}

QByteArray SourceKeeper::footnoteReferenceSource(cmark_node* reference) const {
    // cmark numbers references by their definition.
    const QByteArray number = cmark_node_get_literal(reference);
    bool isNumber = false;
    const int index = number.toInt(&isNumber) - 1;
    const QByteArray* label = isNumber && index >= 0 && size_t(index) < m_footnoteLabels.size()
                                  ? &m_footnoteLabels[size_t(index)]
                                  : nullptr;
    // Text found where cmark's columns point is this reference only if it names the same
    // definition, where the definitions are known: in a paragraph whose last line a table
    // took as its header, cmark's lines are off, and the text there another reference.
    const auto isThisReference = [&](const QByteArray& source) {
        if (!source.startsWith("[^") || !source.endsWith(']'))
            return false;
        return !label || QString::fromUtf8(source.sliced(2, source.size() - 3)).toCaseFolded() ==
                             QString::fromUtf8(*label).toCaseFolded();
    };
    if (const QByteArray source = sliceWhere(reference, isThisReference); !source.isEmpty())
        return source;
    // On a paragraph's later lines cmark's columns can run past the reference by the white
    // space before the paragraph's first line: the reference is the last one that starts at
    // or before the column on its line.
    const int line = cmark_node_get_start_line(reference);
    const bool placed = hasPlaceInNote(blockOfInline(reference)) && line >= 1;
    if (placed && line <= lines().size()) {
        const QByteArray& text = lines()[line - 1];
        const qsizetype from =
            std::min<qsizetype>(cmark_node_get_start_column(reference) - 1, text.size() - 1);
        const qsizetype start = from < 0 ? -1 : text.lastIndexOf("[^", from);
        const qsizetype end = start < 0 ? -1 : text.indexOf(']', start);
        if (end > start + 2 && isThisReference(text.mid(start, end - start + 1)))
            return text.mid(start, end - start + 1);
    }
    if (label)
        return "[^" + *label + ']';
    return "[^" + number + ']';
}

} // namespace zorel::editor::format
