// A parser for the HTML cmark renders. It accepts only HTML on which a general HTML parser
// needs none of its error recovery: every element closed by its own end tag, every block in
// a place where it may stand, so that the tree is the plain nesting of the tags. The
// notes' own inline HTML (underline, coloured spans) falls inside that; anything else is
// refused and read by the general parser.
#include "editor/format/html_tree.h"

#include <algorithm>
#include <cstring>

namespace zorel::editor::format {

namespace {

// What an open element lets in.
enum class Content : quint8 {
    Flow,   // blocks, inline elements and text
    Inline, // inline elements and text
    List,   // list items
    Table,  // table sections
    // Rows only: what thead and tbody let in.
    Section,
    // Cells only: what tr lets in.
    Row,
};

// Where an element may stand, checked against the Content of the innermost open element by
// allowedIn.
enum class Role : quint8 { Block, ListItem, Section, Row, Cell, Inline };

struct TagRule {
    const char* name;
    GumboTag tag;
    Role role;
    Content content; // what it lets in once open
    // A void element never goes on the open stack, so it has no children, and an end tag for it
    // refuses the parse.
    bool isVoid;
};

// The whole accepted subset: a tag missing here makes findRule return null and the parse fail. hr
// has Inline content only to fill the field, since void elements never open.
constexpr TagRule tagRules[] = {
    {"p", GUMBO_TAG_P, Role::Block, Content::Inline, false},
    {"h1", GUMBO_TAG_H1, Role::Block, Content::Inline, false},
    {"h2", GUMBO_TAG_H2, Role::Block, Content::Inline, false},
    {"h3", GUMBO_TAG_H3, Role::Block, Content::Inline, false},
    {"h4", GUMBO_TAG_H4, Role::Block, Content::Inline, false},
    {"h5", GUMBO_TAG_H5, Role::Block, Content::Inline, false},
    {"h6", GUMBO_TAG_H6, Role::Block, Content::Inline, false},
    {"blockquote", GUMBO_TAG_BLOCKQUOTE, Role::Block, Content::Flow, false},
    {"ul", GUMBO_TAG_UL, Role::Block, Content::List, false},
    {"ol", GUMBO_TAG_OL, Role::Block, Content::List, false},
    {"pre", GUMBO_TAG_PRE, Role::Block, Content::Inline, false},
    {"hr", GUMBO_TAG_HR, Role::Block, Content::Inline, true},
    {"table", GUMBO_TAG_TABLE, Role::Block, Content::Table, false},
    {"li", GUMBO_TAG_LI, Role::ListItem, Content::Flow, false},
    {"thead", GUMBO_TAG_THEAD, Role::Section, Content::Section, false},
    {"tbody", GUMBO_TAG_TBODY, Role::Section, Content::Section, false},
    {"tr", GUMBO_TAG_TR, Role::Row, Content::Row, false},
    {"th", GUMBO_TAG_TH, Role::Cell, Content::Inline, false},
    {"td", GUMBO_TAG_TD, Role::Cell, Content::Inline, false},
    {"a", GUMBO_TAG_A, Role::Inline, Content::Inline, false},
    {"em", GUMBO_TAG_EM, Role::Inline, Content::Inline, false},
    {"strong", GUMBO_TAG_STRONG, Role::Inline, Content::Inline, false},
    {"del", GUMBO_TAG_DEL, Role::Inline, Content::Inline, false},
    {"code", GUMBO_TAG_CODE, Role::Inline, Content::Inline, false},
    {"u", GUMBO_TAG_U, Role::Inline, Content::Inline, false},
    {"span", GUMBO_TAG_SPAN, Role::Inline, Content::Inline, false},
    {"s", GUMBO_TAG_S, Role::Inline, Content::Inline, false},
    {"b", GUMBO_TAG_B, Role::Inline, Content::Inline, false},
    {"i", GUMBO_TAG_I, Role::Inline, Content::Inline, false},
    {"strike", GUMBO_TAG_STRIKE, Role::Inline, Content::Inline, false},
    {"sub", GUMBO_TAG_SUB, Role::Inline, Content::Inline, false},
    {"sup", GUMBO_TAG_SUP, Role::Inline, Content::Inline, false},
    {"mark", GUMBO_TAG_MARK, Role::Inline, Content::Inline, false},
    {"small", GUMBO_TAG_SMALL, Role::Inline, Content::Inline, false},
    {"ins", GUMBO_TAG_INS, Role::Inline, Content::Inline, false},
    {"kbd", GUMBO_TAG_KBD, Role::Inline, Content::Inline, false},
    {"br", GUMBO_TAG_BR, Role::Inline, Content::Inline, true},
    {"img", GUMBO_TAG_IMG, Role::Inline, Content::Inline, true},
};

// The rule for a tag name in any letter case; none for tags outside the subset.
const TagRule* findRule(QByteArrayView name) {
    // Built once, indexed by GumboTag, with null for tags outside the subset, so a lookup after
    // gumbo's name-to-enum step is a single index.
    static const std::vector<const TagRule*> byTag = [] {
        std::vector<const TagRule*> table(GUMBO_TAG_LAST + 1, nullptr);
        for (const TagRule& rule : tagRules)
            table[rule.tag] = &rule;
        return table;
    }();
    char lower[16];
    // Names of sixteen characters or more are refused; the longest name in the table, blockquote,
    // has ten.
    if (name.size() >= qsizetype(sizeof lower))
        return nullptr;
    for (qsizetype i = 0; i < name.size(); ++i)
        lower[i] = char(name[i] | 0x20); // name characters are ASCII letters or digits
    // gumbo_tagn_enum takes the length, so the buffer needs no terminator.
    const GumboTag tag = gumbo_tagn_enum(lower, unsigned(name.size()));
    return tag == GUMBO_TAG_UNKNOWN ? nullptr : byTag[tag];
}

// e.g. a td directly under tbody is refused because cells need a Row parent, and a general parser
// would add a row there that the tags do not show.
bool allowedIn(Role role, Content parent) {
    switch (role) {
    case Role::Block:
        return parent == Content::Flow;
    case Role::ListItem:
        return parent == Content::List;
    case Role::Section:
        return parent == Content::Table;
    case Role::Row:
        return parent == Content::Section;
    case Role::Cell:
        return parent == Content::Row;
    case Role::Inline:
        return parent == Content::Flow || parent == Content::Inline;
    }
    return false;
}

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f';
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':';
}

// Builds the tree in one pass over alternating text runs and tags, with open elements on a stack.
// The first construct outside the subset makes parse return nullopt rather than guess.
class RenderedHtmlParser {
public:
    explicit RenderedHtmlParser(QByteArrayView html) : m_html(html) {
        HtmlTree::Node body;
        body.kind = HtmlTree::Kind::Element;
        body.tag = GUMBO_TAG_BODY;
        // A node for each tag at most, and one for the text before each.
        m_tree.nodes.reserve(size_t(html.count('<')) + 2);
        m_tree.nodes.push_back(body);
        // The body sits at the bottom of the stack with Flow content. It is never popped, because
        // an end tag is refused while it is the only open entry.
        m_open.push_back({0, -1, Content::Flow, GUMBO_TAG_BODY});
    }

    // e.g. "<p>a" reads fully but leaves two entries open, so it yields nullopt.
    std::optional<HtmlTree> parse() {
        const qsizetype size = m_html.size();
        while (m_pos < size) {
            const bool ok = m_html[m_pos] == '<' ? readTag() : readText();
            if (!ok)
                return std::nullopt;
        }
        if (m_open.size() != 1)
            return std::nullopt;
        return std::move(m_tree);
    }

private:
    struct Open {
        int node;
        // -1 until the first child arrives; it lets append link siblings without walking the list.
        int lastChild;
        Content content;
        GumboTag tag;
    };

    // Links the node as firstChild of the innermost open element or as nextSibling of its last
    // child, and returns the node's index.
    int append(const HtmlTree::Node& node) {
        const int index = int(m_tree.nodes.size());
        m_tree.nodes.push_back(node);
        Open& parent = m_open.back();
        if (parent.lastChild < 0)
            m_tree.nodes[size_t(parent.node)].firstChild = index;
        else
            m_tree.nodes[size_t(parent.lastChild)].nextSibling = index;
        parent.lastChild = index;
        return index;
    }

    // Appends the text with the character references cmark writes decoded; false for any
    // other reference.
    static bool decodeInto(QByteArrayView source, QString& target) {
        // Only the references cmark's escaping produces; any other, such as "&nbsp;" or "&#65;",
        // refuses the parse.
        static constexpr std::pair<const char*, char16_t> references[] = {
            {"&amp;", u'&'},  {"&lt;", u'<'},    {"&gt;", u'>'},
            {"&quot;", u'"'}, {"&#x27;", u'\''}, {"&#39;", u'\''},
        };
        qsizetype from = 0;
        while (true) {
            const qsizetype amp = source.indexOf('&', from);
            if (amp < 0) {
                target += QString::fromUtf8(source.sliced(from));
                return true;
            }
            target += QString::fromUtf8(source.sliced(from, amp - from));
            bool known = false;
            for (const auto& [reference, character] : references) {
                // Every entry ends with ';', so a match consumes the whole reference.
                if (source.sliced(amp).startsWith(QByteArrayView(reference))) {
                    target += QChar(character);
                    // e.g. in "a&lt;b", amp is 1, "&lt;" matches, and from becomes 5.
                    from = amp + qsizetype(std::strlen(reference));
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
        }
    }

    // One text node for everything up to the next '<' or the end of input.
    bool readText() {
        qsizetype end = m_html.indexOf('<', m_pos);
        if (end < 0)
            end = m_html.size();
        const QByteArrayView raw = m_html.sliced(m_pos, end - m_pos);
        m_pos = end;
        const Open& parent = m_open.back();
        const bool blank = std::all_of(raw.begin(), raw.end(), isHtmlSpace);
        // Only whitespace may stand directly in a table, section or row.
        const bool tableLevel = parent.content == Content::Table ||
                                parent.content == Content::Section ||
                                parent.content == Content::Row;
        // Text loose in a table moves out of it; a line feed right after <pre> is dropped.
        if (tableLevel && !blank)
            return false;
        // Checked only for the first child of a pre, since lastChild < 0 means nothing has been
        // appended to it yet.
        if (parent.tag == GUMBO_TAG_PRE && parent.lastChild < 0 && raw.startsWith('\n'))
            return false;
        if (raw.contains('\0'))
            return false;
        HtmlTree::Node node;
        node.kind = HtmlTree::Kind::Text;
        // Text goes into the tree's single buffer, and each node keeps its slice as a start and a
        // length in UTF-16 units.
        node.textStart = m_tree.text.size();
        if (!decodeInto(raw, m_tree.text))
            return false;
        node.textLength = m_tree.text.size() - node.textStart;
        append(node);
        return true;
    }

    // m_pos moves past the tag only after the whole tag has been read.
    bool readTag() {
        const qsizetype size = m_html.size();
        qsizetype pos = m_pos + 1;
        const bool closing = pos < size && m_html[pos] == '/';
        if (closing)
            ++pos;
        const qsizetype nameStart = pos;
        while (pos < size && isNameChar(m_html[pos]))
            ++pos;
        if (pos == nameStart)
            return false; // a comment, a declaration or a stray "<"
        const TagRule* rule = findRule(m_html.sliced(nameStart, pos - nameStart));
        if (!rule)
            return false;

        // Attributes go onto the tree's shared list as they are read, so this element's run starts
        // here.
        const int firstAttribute = int(m_tree.attributes.size());
        bool selfClosing = false;
        while (true) {
            while (pos < size && isHtmlSpace(m_html[pos]))
                ++pos;
            // A tag cut off by the end of input is refused.
            if (pos >= size)
                return false;
            if (m_html[pos] == '>') {
                ++pos;
                break;
            }
            if (m_html[pos] == '/') {
                if (pos + 1 >= size || m_html[pos + 1] != '>')
                    return false;
                selfClosing = true;
                pos += 2;
                break;
            }
            // An end tag with anything but spaces after its name is refused.
            if (closing || !readAttribute(pos, firstAttribute))
                return false;
        }
        m_pos = pos;

        if (closing) {
            // The end tag must match the innermost open element, so "<em><strong>x</em>" is
            // refused, because a general parser would restructure that misnesting.
            if (rule->isVoid || m_open.size() == 1 || m_open.back().tag != rule->tag)
                return false;
            if (rule->tag == GUMBO_TAG_A)
                --m_openLinks;
            m_open.pop_back();
            return true;
        }
        if (selfClosing && !rule->isVoid)
            return false; // a general parser leaves it open
        if (!allowedIn(rule->role, m_open.back().content))
            return false;
        // A link opened inside a link closes the outer one.
        if (rule->tag == GUMBO_TAG_A && m_openLinks++ > 0)
            return false;
        HtmlTree::Node node;
        node.kind = HtmlTree::Kind::Element;
        node.tag = rule->tag;
        node.firstAttribute = firstAttribute;
        // The count is what readAttribute stored for this tag; skipped duplicates are not counted.
        node.attributeCount = int(m_tree.attributes.size()) - firstAttribute;
        const int index = append(node);
        if (!rule->isVoid)
            m_open.push_back({index, -1, rule->content, rule->tag});
        return true;
    }

    // One attribute with a quoted value or none; the first of two with one name counts.
    bool readAttribute(qsizetype& pos, int firstAttribute) {
        const qsizetype size = m_html.size();
        const qsizetype nameStart = pos;
        while (pos < size && isNameChar(m_html[pos]))
            ++pos;
        if (pos == nameStart)
            return false;
        const QByteArray name = m_html.sliced(nameStart, pos - nameStart).toByteArray().toLower();
        QString value;
        auto endsAttribute = [&](qsizetype at) {
            // After the name or value only space, '>', '/' or the end may follow, so a="x"b is
            // refused.
            return at >= size || isHtmlSpace(m_html[at]) || m_html[at] == '>' || m_html[at] == '/';
        };
        if (pos < size && m_html[pos] == '=') {
            ++pos;
            if (pos >= size || (m_html[pos] != '"' && m_html[pos] != '\''))
                return false;
            const qsizetype end = m_html.indexOf(m_html[pos], pos + 1);
            if (end < 0 || !decodeInto(m_html.sliced(pos + 1, end - pos - 1), value))
                return false;
            pos = end + 1;
        }
        if (!endsAttribute(pos))
            return false;
        // The search covers only this tag's attributes, from firstAttribute on.
        for (size_t i = size_t(firstAttribute); i < m_tree.attributes.size(); ++i)
            if (m_tree.attributes[i].name == name)
                return true;
        m_tree.attributes.push_back({name, value});
        return true;
    }

    // A view on the caller's bytes, or on the normalised copy, which lives until parse has
    // returned.
    QByteArrayView m_html;
    qsizetype m_pos = 0;
    HtmlTree m_tree;
    std::vector<Open> m_open;
    int m_openLinks = 0;
};

} // namespace

std::optional<HtmlTree> parseRenderedHtml(const QByteArray& utf8Html) {
    // The input stream of an HTML parser has no carriage returns.
    if (utf8Html.contains('\r')) {
        QByteArray html = utf8Html;
        // "\r\n" first becomes one line feed and any lone "\r" after it, so "a\r\n\rb" becomes
        // "a\n\nb".
        html.replace("\r\n", "\n").replace('\r', '\n');
        return RenderedHtmlParser(html).parse();
    }
    return RenderedHtmlParser(utf8Html).parse();
}

} // namespace zorel::editor::format
