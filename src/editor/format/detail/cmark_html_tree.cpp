/*
 * Builds the element tree of cmark's HTML straight from a cmark node tree. CmarkWalker steps
 * through the nodes with a cmark iterator and turns each enter or exit event into open, close,
 * text or raw-HTML calls on an HtmlTreeAssembler. It also copies the renderer's line feeds, using
 * the last character written to decide whether a block needs one first. Tables are rendered to
 * HTML by cmark and handed over whole, and an image gives its text only as an attribute; in both
 * cases the iterator is moved past the node's content. An unknown node type or extension ends the
 * walk with no tree.
 */
#include "editor/format/detail/cmark_html_tree.h"

#include "editor/format/detail/ascii_set.h"
#include "editor/format/detail/html_tree_assembler.h"
#include "editor/format/detail/kept_source.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zorel::editor::format {

namespace {

// Characters a link address keeps as they are in cmark's HTML; "&" and "'" are kept too,
// written as references. Any other byte becomes %XX.
constexpr auto hrefSafeCharacters = asciiAlnumAnd("-_.+!*(),%#@?=;:/$~");

// Indexes the table by unsigned byte, so every value from 0 to 255 falls inside it.
bool isHrefSafe(unsigned char c) {
    return hrefSafeCharacters[c];
}

// The address as it reads back from cmark's href attribute.
QString escapedHref(const char* url) {
    // Bytes kept as they stand: the safe set plus "&" and "'", which cmark writes as references
    // that read back as the characters themselves.
    auto kept = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return isHrefSafe(byte) || byte == '&' || byte == '\'';
    };
    const qsizetype size = qsizetype(std::strlen(url));
    // In the common case every byte is kept, so the address is plain ASCII and comes back
    // unchanged without an escaped copy.
    if (std::all_of(url, url + size, kept))
        return QString::fromLatin1(url, size);
    // Every other byte becomes "%" and two upper-case hex digits, high half first. A space (0x20)
    // gives "%20", and each byte of a multi-byte character is escaped on its own: "é" (0xC3 0xA9)
    // gives "%C3%A9".
    static const char hex[] = "0123456789ABCDEF";
    QByteArray escaped;
    for (const char* p = url; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (isHrefSafe(c) || c == '&' || c == '\'') {
            escaped += char(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return QString::fromUtf8(escaped);
}

// Attribute values as the HTML parser reads them: without carriage returns.
QString attributeValue(QByteArray utf8) {
    // The check skips both copies when there is no carriage return. CRLF is replaced first so that
    // it becomes one line feed rather than two; a lone "\r" then becomes "\n". For example,
    // "a\r\nb\rc" gives "a\nb\nc".
    if (utf8.contains('\r'))
        utf8.replace("\r\n", "\n").replace('\r', '\n');
    return QString::fromUtf8(utf8);
}

// The white space that ends the first word of a fence's info string.
bool isCmarkSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Mirrors cmark's HTML renderer one node event at a time. A `false` from `visit` stops the walk,
// and `m_ok` records whether that stop means no tree.
class CmarkWalker {
public:
    // The extensions are looked up once, so `visit` can tell extension nodes apart by comparing
    // pointers.
    CmarkWalker(const CmarkParser& parser, qsizetype sourceBytes, HtmlTree spare)
        : m_parser(parser), m_table(cmark_find_syntax_extension("table")),
          m_strikethrough(cmark_find_syntax_extension("strikethrough")),
          m_assembler(sourceBytes, std::move(spare)) {}

    // The loop ends at the iterator's end, when the assembler reports it can go no further, or
    // when `visit` refuses a node.
    std::optional<HtmlTree> walk(cmark_node* root) {
        cmark_iter* iter = cmark_iter_new(root);
        for (cmark_event_type event;
             m_assembler.ok() && (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
            cmark_node* node = cmark_iter_get_node(iter);
            if (!visit(node, event == CMARK_EVENT_ENTER))
                break;
            // Images and tables give their whole content at once.
            if (event == CMARK_EVENT_ENTER && m_skipContent) {
                m_skipContent = false;
                // Resetting to the node's exit event means the next step goes past it, so `visit`
                // never sees the skipped node's exit. This matters for tables: an exit event of a
                // table node would fall through to the unknown-extension case and fail the walk.
                cmark_iter_reset(iter, node, CMARK_EVENT_EXIT);
            }
        }
        cmark_iter_free(iter);
        // With no tree, the caller has to render the HTML and parse it instead.
        if (!m_ok)
            return std::nullopt;
        return m_assembler.finish();
    }

private:
    bool visit(cmark_node* node, bool entering) {
        // Extension nodes are checked before the node type because their types are defined by the
        // extension. Only strikethrough and the table node itself are handled; any other extension
        // node fails the walk.
        if (cmark_syntax_extension* extension = cmark_node_get_syntax_extension(node)) {
            if (extension == m_strikethrough) {
                entering ? open(GUMBO_TAG_DEL) : close(GUMBO_TAG_DEL);
                return true;
            }
            if (extension == m_table && entering) {
                renderAsHtml(node);
                return true;
            }
            return m_ok = false;
        }
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_DOCUMENT:
            return true;
        // A block quote calls `cr` and writes a line feed on both entry and exit, as the renderer
        // writes "<blockquote>\n" and "</blockquote>\n".
        case CMARK_NODE_BLOCK_QUOTE:
            cr();
            entering ? open(GUMBO_TAG_BLOCKQUOTE) : close(GUMBO_TAG_BLOCKQUOTE);
            text("\n");
            return true;
        case CMARK_NODE_LIST: {
            const bool bullet = cmark_node_get_list_type(node) == CMARK_BULLET_LIST;
            const GumboTag tag = bullet ? GUMBO_TAG_UL : GUMBO_TAG_OL;
            if (!entering) {
                close(tag);
            } else {
                cr();
                // Only an ordered list that does not start at 1 gets an attribute: a list
                // beginning "3." opens as <ol start="3">.
                const int start = cmark_node_get_list_start(node);
                if (bullet || start == 1)
                    open(tag);
                else
                    open(tag, {{QByteArrayLiteral("start"), QString::number(start)}});
            }
            text("\n");
            return true;
        }
        case CMARK_NODE_ITEM:
            blockElement(GUMBO_TAG_LI, entering);
            return true;
        case CMARK_NODE_HEADING: {
            // The tag is an offset from H1 in Gumbo's tag enumeration, so level 2 gives
            // GUMBO_TAG_H1 + 1.
            const auto tag = GumboTag(GUMBO_TAG_H1 + cmark_node_get_heading_level(node) - 1);
            blockElement(tag, entering);
            return true;
        }
        case CMARK_NODE_CODE_BLOCK: {
            // A code block is a leaf, so it comes only as an enter event and is written completely
            // here.
            cr();
            open(GUMBO_TAG_PRE);
            const QByteArray info = cmark_node_get_fence_info(node);
            if (info.isEmpty()) {
                open(GUMBO_TAG_CODE);
            } else {
                // The first word ends at the first cmark space. With the info "python title=x",
                // firstWord is 6, so the class is "language-python" and `mid(7)` gives "title=x"
                // as data-meta. With "python " nothing follows the space, so there is no
                // data-meta.
                qsizetype firstWord = 0;
                while (firstWord < info.size() && !isCmarkSpace(info[firstWord]))
                    ++firstWord;
                std::vector<HtmlTree::Attribute> attributes;
                attributes.reserve(2);
                attributes.push_back(
                    {QByteArrayLiteral("class"), attributeValue("language-" + info.left(firstWord))});
                // What follows the first word and the character after it, as cmark renders
                // it with the full info string.
                if (info.size() > firstWord + 1)
                    attributes.push_back(
                        {QByteArrayLiteral("data-meta"), attributeValue(info.mid(firstWord + 1))});
                open(GUMBO_TAG_CODE, std::move(attributes));
            }
            text(cmark_node_get_literal(node));
            close(GUMBO_TAG_CODE);
            close(GUMBO_TAG_PRE);
            text("\n");
            return true;
        }
        case CMARK_NODE_HTML_BLOCK:
            // Raw HTML blocks go to the assembler as markup, each on lines of their own.
            cr();
            html(cmark_node_get_literal(node));
            cr();
            return true;
        case CMARK_NODE_CUSTOM_BLOCK:
        case CMARK_NODE_CUSTOM_INLINE: {
            // Kept source, as the HTML writer gives it.
            const auto* kept = static_cast<const KeptSource*>(cmark_node_get_user_data(node));
            // A custom node without kept source cannot be written, so the walk fails rather than
            // dropping it.
            if (!kept)
                return m_ok = false;
            if (!entering)
                return true;
            // An empty kind marks inline source, which goes into a span and is also held in its
            // data-inline-source attribute. A non-empty kind gives a block of its own in a pre
            // element that is labelled with that kind.
            if (kept->kind.isEmpty()) {
                open(GUMBO_TAG_SPAN,
                     {{QByteArrayLiteral("data-inline-source"), QString::fromUtf8(kept->text)}});
                text(kept->text.constData());
                close(GUMBO_TAG_SPAN);
                return true;
            }
            cr();
            open(GUMBO_TAG_PRE,
                 {{QByteArrayLiteral("data-source-kind"), QString::fromLatin1(kept->kind)}});
            text(kept->text.constData());
            close(GUMBO_TAG_PRE);
            text("\n");
            return true;
        }
        case CMARK_NODE_THEMATIC_BREAK:
            cr();
            open(GUMBO_TAG_HR);
            text("\n");
            return true;
        case CMARK_NODE_PARAGRAPH: {
            // Paragraphs of a tight list's items have no element of their own.
            cmark_node* grandparent = cmark_node_parent(cmark_node_parent(node));
            if (grandparent && cmark_node_get_type(grandparent) == CMARK_NODE_LIST &&
                cmark_node_get_list_tight(grandparent))
                return true;
            blockElement(GUMBO_TAG_P, entering);
            return true;
        }
        case CMARK_NODE_TEXT:
            text(cmark_node_get_literal(node));
            return true;
        case CMARK_NODE_LINEBREAK:
            // A hard break is written as <br /> followed by a line feed, as the renderer writes
            // it.
            open(GUMBO_TAG_BR);
            text("\n");
            return true;
        case CMARK_NODE_SOFTBREAK:
            text("\n");
            return true;
        // Inline code is a leaf: the element is opened, filled and closed in one event.
        case CMARK_NODE_CODE:
            open(GUMBO_TAG_CODE);
            text(cmark_node_get_literal(node));
            close(GUMBO_TAG_CODE);
            return true;
        case CMARK_NODE_HTML_INLINE:
            html(cmark_node_get_literal(node));
            return true;
        case CMARK_NODE_STRONG:
            entering ? open(GUMBO_TAG_STRONG) : close(GUMBO_TAG_STRONG);
            return true;
        case CMARK_NODE_EMPH:
            entering ? open(GUMBO_TAG_EM) : close(GUMBO_TAG_EM);
            return true;
        case CMARK_NODE_LINK:
            if (!entering) {
                close(GUMBO_TAG_A);
                return true;
            }
            // A title attribute is added only when the title is there and not empty, as the
            // renderer does.
            if (const char* title = cmark_node_get_title(node); title && *title)
                open(GUMBO_TAG_A,
                     {{QByteArrayLiteral("href"), escapedHref(cmark_node_get_url(node))},
                      {QByteArrayLiteral("title"), attributeValue(title)}});
            else
                open(GUMBO_TAG_A,
                     {{QByteArrayLiteral("href"), escapedHref(cmark_node_get_url(node))}});
            return true;
        // The image's exit event is never reached, because the content is skipped. The early
        // return covers the case all the same.
        case CMARK_NODE_IMAGE: {
            if (!entering)
                return true;
            // `src` is escaped the way a link's href is. The alternative text is gathered from the
            // image's children, which must not also become content, so they are skipped.
            std::vector<HtmlTree::Attribute> attributes{
                {QByteArrayLiteral("src"), escapedHref(cmark_node_get_url(node))},
                {QByteArrayLiteral("alt"), attributeValue(plainText(node))}};
            if (const char* title = cmark_node_get_title(node); title && *title)
                attributes.push_back({QByteArrayLiteral("title"), attributeValue(title)});
            open(GUMBO_TAG_IMG, std::move(attributes));
            m_skipContent = true;
            return true;
        }
        default:
            return m_ok = false;
        }
    }

    // An image's content as its alternative text: the text of its leaves, a space for a
    // line break.
    static QByteArray plainText(cmark_node* image) {
        QByteArray result;
        cmark_iter* iter = cmark_iter_new(image);
        for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
            cmark_node* node = cmark_iter_get_node(iter);
            if (event != CMARK_EVENT_ENTER || node == image)
                continue;
            switch (cmark_node_get_type(node)) {
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE:
            case CMARK_NODE_HTML_INLINE:
                result += cmark_node_get_literal(node);
                break;
            case CMARK_NODE_LINEBREAK:
            case CMARK_NODE_SOFTBREAK:
                result += ' ';
                break;
            default:
                break;
            }
        }
        cmark_iter_free(iter);
        return result;
    }

    // Tables are rare: their own renderer's HTML is read as it is.
    void renderAsHtml(cmark_node* node) {
        // The rendered table is inserted as raw HTML on a line of its own, and the table's nodes
        // are then skipped.
        const QByteArray rendered = m_parser.renderHtml(node);
        cr();
        html(rendered.constData());
        m_skipContent = true;
    }

    // What cmark's renderer does before a block: start a new line unless at one already.
    void cr() {
        // At the start `m_lastChar` is '\0', so the first block gets no leading line feed. After a
        // tag (">") or after text, one is added.
        if (m_lastChar != '\0' && m_lastChar != '\n')
            text("\n");
    }

    // A block element as cmark's renderer writes it: on a line of its own, a line feed after.
    void blockElement(GumboTag tag, bool entering) {
        if (entering) {
            cr();
            open(tag);
        } else {
            close(tag);
            text("\n");
        }
    }

    void open(GumboTag tag, std::vector<HtmlTree::Attribute> attributes = {}) {
        m_assembler.openElement(tag, std::move(attributes));
        // Opening and closing tags end with ">" in HTML, so that becomes the last character for
        // `cr`.
        m_lastChar = '>';
    }
    void close(GumboTag tag) {
        m_assembler.closeElement(tag);
        m_lastChar = '>';
    }
    void text(const char* utf8) {
        const qsizetype size = utf8 ? qsizetype(std::strlen(utf8)) : 0;
        // Null or empty text writes nothing and leaves `m_lastChar` as it was.
        if (size == 0)
            return;
        m_assembler.addText(QByteArrayView(utf8, size));
        m_lastChar = utf8[size - 1];
    }
    void html(const char* utf8) {
        const qsizetype size = utf8 ? qsizetype(std::strlen(utf8)) : 0;
        if (size == 0)
            return;
        m_assembler.addHtml(QByteArrayView(utf8, size));
        m_lastChar = utf8[size - 1];
    }

    const CmarkParser& m_parser;
    cmark_syntax_extension* m_table;
    cmark_syntax_extension* m_strikethrough;
    HtmlTreeAssembler m_assembler;
    char m_lastChar = '\0'; // of the HTML so far; none at the start
    // Set by an image or a table on entry. `walk` clears it after moving the iterator past that
    // node.
    bool m_skipContent = false;
    bool m_ok = true;
};

} // namespace

std::optional<HtmlTree> htmlTreeFromCmark(cmark_node* root, const CmarkParser& parser,
                                          qsizetype sourceBytes, HtmlTree spare) {
    // The walker lives for one walk, so its state starts fresh for every tree.
    return CmarkWalker(parser, sourceBytes, std::move(spare)).walk(root);
}

} // namespace zorel::editor::format
