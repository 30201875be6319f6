// Builds element trees from the markup cmark gives. It accepts only markup on which a
// general HTML parser needs none of its error recovery: every element closed by its own
// end tag, every block in a place where it may stand, so that the tree is the plain nesting
// of the tags. The notes' own inline HTML (underline, coloured spans) falls inside that;
// anything else is refused and read by the general parser.
#include "editor/format/detail/html_tree_assembler.h"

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
    Section,
    Row,
};

enum class Role : quint8 { Block, ListItem, Section, Row, Cell, Inline };

struct TagRule {
    const char* name;
    GumboTag tag;
    Role role;
    Content content; // what it lets in once open
    bool isVoid;
};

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

const TagRule* ruleFor(GumboTag tag) {
    static const std::vector<const TagRule*> byTag = [] {
        std::vector<const TagRule*> table(GUMBO_TAG_LAST + 1, nullptr);
        for (const TagRule& rule : tagRules)
            table[rule.tag] = &rule;
        return table;
    }();
    return tag >= 0 && tag <= GUMBO_TAG_LAST ? byTag[tag] : nullptr;
}

// The rule for a tag name in any letter case; none for tags outside the subset.
const TagRule* findRule(QByteArrayView name) {
    char lower[16];
    if (name.size() >= qsizetype(sizeof lower))
        return nullptr;
    for (qsizetype i = 0; i < name.size(); ++i)
        lower[i] = char(name[i] | 0x20); // name characters are ASCII letters or digits
    const GumboTag tag = gumbo_tagn_enum(lower, unsigned(name.size()));
    return tag == GUMBO_TAG_UNKNOWN ? nullptr : ruleFor(tag);
}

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

// Appends the text with the character references cmark writes decoded; false for any other
// reference.
bool decodeInto(QByteArrayView source, QString& target) {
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
            if (source.sliced(amp).startsWith(QByteArrayView(reference))) {
                target += QChar(character);
                from = amp + qsizetype(std::strlen(reference));
                known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
}

} // namespace

HtmlTreeAssembler::HtmlTreeAssembler(qsizetype sourceBytes, HtmlTree spare)
    : m_tree(std::move(spare)) {
    m_tree.nodes.clear();
    m_tree.attributes.clear();
    m_tree.text.truncate(0); // keeps its memory, unlike clear(); no allocation when null
    // Notes have about one element or text node for every seven or eight bytes (a sixth
    // leaves room, so that the array is never copied), and fewer characters than bytes.
    m_tree.nodes.reserve(size_t(sourceBytes / 6 + 16));
    m_tree.text.reserve(sourceBytes);
    HtmlTree::Node body;
    body.kind = HtmlTree::Kind::Element;
    body.tag = GUMBO_TAG_BODY;
    m_tree.nodes.push_back(body);
    m_open.push_back({0, -1, quint8(Content::Flow), GUMBO_TAG_BODY});
}

std::optional<HtmlTree> HtmlTreeAssembler::finish() {
    flushText();
    if (!m_ok || m_open.size() != 1)
        return std::nullopt;
    return std::move(m_tree);
}

int HtmlTreeAssembler::append(const HtmlTree::Node& node) {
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

// The input stream of an HTML parser has no carriage returns: "\r\n" and "\r" are line
// feeds, also where a "\r" ends one piece and a "\n" begins the next.
QByteArrayView HtmlTreeAssembler::withoutCarriageReturns(QByteArrayView utf8) {
    const bool afterReturn = m_afterCarriageReturn;
    m_afterCarriageReturn = !utf8.isEmpty() && utf8.back() == '\r';
    if (!afterReturn && !utf8.contains('\r'))
        return utf8;
    m_normalized.clear();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\n' && ((i == 0 && afterReturn) || (i > 0 && utf8[i - 1] == '\r')))
            continue;
        m_normalized += c == '\r' ? '\n' : c;
    }
    return m_normalized;
}

void HtmlTreeAssembler::addText(QByteArrayView utf8) {
    // Most text is ASCII without carriage returns or NUL: it goes in as it is, without a
    // UTF-16 copy of its own. One pass tells, without stopping early, so that it is quick.
    unsigned char unusual = 0;
    for (const char c : utf8)
        unusual |= (uchar(c) >= 0x80) | (c == '\r') | (c == '\0');
    const bool plain = !unusual && !m_afterCarriageReturn;
    const QByteArrayView text = plain ? utf8 : withoutCarriageReturns(utf8);
    if (text.isEmpty())
        return;
    if (m_pendingText < 0)
        m_pendingText = m_tree.text.size();
    if (plain) {
        m_tree.text += QLatin1StringView(text.data(), text.size());
        return;
    }
    m_pendingNul = m_pendingNul || text.contains('\0');
    if (std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; }))
        m_tree.text += QLatin1StringView(text.data(), text.size());
    else
        m_tree.text += QString::fromUtf8(text);
}

// Text between two tags is one text node, however many pieces it came in.
void HtmlTreeAssembler::flushText() {
    if (m_pendingText < 0)
        return;
    const QStringView text = QStringView(m_tree.text).sliced(m_pendingText);
    const Open& parent = m_open.back();
    const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f';
    });
    const auto content = Content(parent.content);
    const bool tableLevel =
        content == Content::Table || content == Content::Section || content == Content::Row;
    // Text loose in a table moves out of it; a line feed right after <pre> is dropped; a
    // NUL character is dropped.
    if ((tableLevel && !blank) ||
        (parent.tag == GUMBO_TAG_PRE && parent.lastChild < 0 && text.startsWith(u'\n')) ||
        m_pendingNul)
        m_ok = false;
    HtmlTree::Node node;
    node.kind = HtmlTree::Kind::Text;
    node.textStart = m_pendingText;
    node.textLength = text.size();
    m_pendingText = -1;
    m_pendingNul = false;
    append(node);
}

void HtmlTreeAssembler::openElement(GumboTag tag, std::vector<HtmlTree::Attribute> attributes) {
    flushText();
    m_afterCarriageReturn = false;
    const TagRule* rule = ruleFor(tag);
    if (!rule || !allowedIn(rule->role, Content(m_open.back().content))) {
        m_ok = false;
        return;
    }
    // A link opened inside a link closes the outer one.
    if (tag == GUMBO_TAG_A && m_openLinks++ > 0) {
        m_ok = false;
        return;
    }
    HtmlTree::Node node;
    node.kind = HtmlTree::Kind::Element;
    node.tag = tag;
    node.firstAttribute = int(m_tree.attributes.size());
    node.attributeCount = int(attributes.size());
    for (HtmlTree::Attribute& attribute : attributes)
        m_tree.attributes.push_back(std::move(attribute));
    const int index = append(node);
    if (!rule->isVoid)
        m_open.push_back({index, -1, quint8(rule->content), tag});
}

void HtmlTreeAssembler::closeElement(GumboTag tag) {
    flushText();
    m_afterCarriageReturn = false;
    const TagRule* rule = ruleFor(tag);
    if (!rule || rule->isVoid || m_open.size() == 1 || m_open.back().tag != tag) {
        m_ok = false;
        return;
    }
    if (tag == GUMBO_TAG_A)
        --m_openLinks;
    m_open.pop_back();
}

void HtmlTreeAssembler::addHtml(QByteArrayView utf8Html) {
    // A view of m_normalized where carriage returns were taken out, which nothing below
    // changes.
    const QByteArrayView html = withoutCarriageReturns(utf8Html);
    const bool endsWithReturn = m_afterCarriageReturn;
    const qsizetype size = html.size();
    qsizetype pos = 0;
    while (pos < size && m_ok) {
        if (html[pos] != '<') {
            qsizetype end = html.indexOf('<', pos);
            if (end < 0)
                end = size;
            if (m_pendingText < 0)
                m_pendingText = m_tree.text.size();
            const qsizetype decodedStart = m_tree.text.size();
            if (!decodeInto(html.sliced(pos, end - pos), m_tree.text))
                m_ok = false;
            m_pendingNul =
                m_pendingNul || QStringView(m_tree.text).sliced(decodedStart).contains(QChar(0));
            pos = end;
            continue;
        }
        readTag(html, pos);
    }
    m_afterCarriageReturn = endsWithReturn;
}

void HtmlTreeAssembler::readTag(QByteArrayView html, qsizetype& pos) {
    const qsizetype size = html.size();
    ++pos;
    const bool closing = pos < size && html[pos] == '/';
    if (closing)
        ++pos;
    const qsizetype nameStart = pos;
    while (pos < size && isNameChar(html[pos]))
        ++pos;
    const TagRule* rule =
        pos == nameStart ? nullptr : findRule(html.sliced(nameStart, pos - nameStart));
    if (!rule) { // a comment, a declaration, a stray "<" or a tag outside the subset
        m_ok = false;
        return;
    }
    std::vector<HtmlTree::Attribute> attributes;
    bool selfClosing = false;
    while (true) {
        while (pos < size && isHtmlSpace(html[pos]))
            ++pos;
        if (pos >= size) {
            m_ok = false;
            return;
        }
        if (html[pos] == '>') {
            ++pos;
            break;
        }
        if (html[pos] == '/') {
            if (pos + 1 >= size || html[pos + 1] != '>') {
                m_ok = false;
                return;
            }
            selfClosing = true;
            pos += 2;
            break;
        }
        if (closing || !readAttribute(html, pos, attributes)) {
            m_ok = false;
            return;
        }
    }
    if (closing)
        closeElement(rule->tag);
    else if (selfClosing && !rule->isVoid)
        m_ok = false; // a general parser leaves it open
    else
        openElement(rule->tag, std::move(attributes));
}

// One attribute with a quoted value or none; the first of two with one name counts.
bool HtmlTreeAssembler::readAttribute(QByteArrayView html, qsizetype& pos,
                                      std::vector<HtmlTree::Attribute>& attributes) {
    const qsizetype size = html.size();
    const qsizetype nameStart = pos;
    while (pos < size && isNameChar(html[pos]))
        ++pos;
    if (pos == nameStart)
        return false;
    const QByteArray name = html.sliced(nameStart, pos - nameStart).toByteArray().toLower();
    QString value;
    if (pos < size && html[pos] == '=') {
        ++pos;
        if (pos >= size || (html[pos] != '"' && html[pos] != '\''))
            return false;
        const qsizetype end = html.indexOf(html[pos], pos + 1);
        if (end < 0 || !decodeInto(html.sliced(pos + 1, end - pos - 1), value))
            return false;
        pos = end + 1;
    }
    if (pos < size && !isHtmlSpace(html[pos]) && html[pos] != '>' && html[pos] != '/')
        return false;
    for (const HtmlTree::Attribute& attribute : attributes)
        if (attribute.name == name)
            return true;
    attributes.push_back({name, value});
    return true;
}

std::optional<HtmlTree> parseRenderedHtml(const QByteArray& utf8Html) {
    HtmlTreeAssembler assembler;
    assembler.addHtml(utf8Html);
    return assembler.finish();
}

} // namespace zorel::editor::format
