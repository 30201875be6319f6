#include "editor/format/detail/html_tree_reader.h"

#include "editor/format/detail/link_destination.h"
#include "editor/format/detail/style_declarations.h"
#include "editor/format/detail/text_blocks.h"

#include <QHash>
#include <QJsonValue>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <optional>
#include <vector>

namespace zorel::editor::format {

namespace {

bool isHtmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

using Element = HtmlTree::Node;

bool isIgnored(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
        return true;
    default:
        return false;
    }
}

// Elements whose content stands as blocks of its own. Table cells are not among them:
// a table's text runs together into one paragraph.
bool isBlockLevel(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
        return true;
    default:
        return false;
    }
}

// The set holding just a mark of the type, with no attributes of its own.
const MarkSet& singleMarkSet(MarkType type) {
    static const auto sets = [] {
        std::array<MarkSet, markTypeCount> result;
        for (int i = 0; i < markTypeCount; ++i)
            result[size_t(i)] = {Mark::create(MarkType(i))};
        return result;
    }();
    return sets[size_t(type)];
}

void setTight(NodeType list, Attrs& attrs, bool tight) {
    // A bullet list has no other attribute: its two sets are shared by every list.
    static const Attrs tightList{{"tight", true}};
    static const Attrs looseList{{"tight", false}};
    if (list == NodeType::BulletList && attrs.isEmpty())
        attrs = tight ? tightList : looseList;
    else
        attrs.insert("tight", tight);
}

// The kinds of text a source block holds; anything else reads as HTML.
QString sourceKind(const QString& given) {
    static const QStringList kinds{QStringLiteral("frontMatter"), QStringLiteral("table"),
                                   QStringLiteral("html"), QStringLiteral("footnote"),
                                   QStringLiteral("linkDefinitions")};
    return kinds.contains(given) ? given : QStringLiteral("html");
}

} // namespace

class DocumentBuilder {
public:
    explicit DocumentBuilder(CodeSpaces codeSpaces) : m_codeSpaces(codeSpaces) {
        m_containers.push_back({NodeType::Doc, {}, {}, 0});
    }

    // Reads the tree's body as the next part of the document. Inline content still open at
    // its end (text loose in the body) is kept, so that it joins what the next tree begins
    // with, as if the two were one.
    void read(const HtmlTree& tree) {
        m_tree = &tree;
        readChildren(tree.body(), {}, QString(), 0);
        for (InlineItem& item : m_inline) {
            if (item.text.isEmpty())
                continue;
            m_ownedTexts.push_back(item.text.toString());
            item.text = m_ownedTexts.back();
        }
        m_tree = nullptr;
    }

    void readChildren(const Element& element, const MarkSet& marks, const QString& spanStyle,
                      int depth) {
        const Element* previous = nullptr;
        for (int index = element.firstChild; index >= 0;) {
            const Element& child = m_tree->nodes[size_t(index)];
            readNode(child, previous, marks, spanStyle, depth);
            previous = &child;
            index = child.nextSibling;
        }
    }

    Node finish() {
        flushInline();
        while (m_containers.size() > 1)
            closeContainer();
        std::vector<Node>& blocks = m_containers.front().blocks;
        if (blocks.empty())
            blocks.push_back(Node::create(NodeType::Paragraph));
        return Node::create(NodeType::Doc, {}, Fragment(std::move(blocks)));
    }

private:
    struct Container {
        NodeType type;
        Attrs attrs;
        std::vector<Node> blocks;
        int itemParagraphs = 0; // of a list: "p" elements directly in its items
    };
    struct InlineItem {
        QStringView text; // empty for a hard break or an atom
        MarkSet marks;
        int atom = -1; // into m_atoms
    };
    struct Textblock {
        NodeType type = NodeType::Paragraph;
        Attrs attrs;
        bool explicitElement = false; // a "p" or heading element, kept even when empty
        bool split = false;           // cut by a block inside it; an emptied part vanishes
    };

    void readNode(const Element& node, const Element* previous, const MarkSet& marks,
                  const QString& spanStyle, int depth) {
        switch (node.kind) {
        case HtmlTree::Kind::Text: {
            QStringView text = m_tree->textOf(node);
            // The line feed after a line break or a block is layout, not a space.
            if (previous && previous->kind == HtmlTree::Kind::Element &&
                (previous->tag == GUMBO_TAG_BR || isBlockElement(previous->tag)) &&
                text.startsWith(u'\n'))
                text = text.mid(1);
            addText(text, marks);
            break;
        }
        case HtmlTree::Kind::Element:
            readElement(node, marks, spanStyle, depth + 1);
            break;
        case HtmlTree::Kind::Other: // comments, templates
            break;
        }
    }

    static bool isBlockElement(GumboTag tag) {
        switch (tag) {
        case GUMBO_TAG_P:
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6:
        case GUMBO_TAG_BLOCKQUOTE:
        case GUMBO_TAG_UL:
        case GUMBO_TAG_OL:
        case GUMBO_TAG_PRE:
        case GUMBO_TAG_HR:
        case GUMBO_TAG_IMG:
            return true;
        default:
            return isBlockLevel(tag);
        }
    }

    void readElement(const Element& element, const MarkSet& marks, const QString& spanStyle,
                     int depth) {
        const GumboTag tag = element.tag;
        if (isIgnored(tag))
            return;
        if (depth > maxElementDepth) {
            addOwnedText(plainText(element), marks);
            return;
        }
        // Text kept as written, in the form the HTML writer gives it.
        if (const HtmlTree::Attribute* source = m_tree->attribute(element, "data-inline-source")) {
            // Kept source from a note is never empty and never starts or ends in white space
            // (markdown drops white space at a paragraph's edges, so a copy of it would not
            // stay); pasted HTML that says otherwise holds text.
            const QString& text = source->value;
            if (text.isEmpty())
                return;
            // Inside inline code it is code like the rest (a tag in an unclosed code element).
            // Kept inline source is HTML, a footnote reference or a linked image: anything
            // else (pasted by hand) would read back as text, or open a block at a line's start.
            if (findMarkType(marks, MarkType::Code) || text.front().isSpace() ||
                text.back().isSpace() || (text.front() != u'<' && text.front() != u'[')) {
                addOwnedText(text, marks);
                return;
            }
            // A kept link (a linked image) is never inside another: markdown does not nest
            // links, so the outer one would read back as bracketed text.
            const bool isLink = text.startsWith(u'[') && !text.startsWith(u"[^");
            const MarkSet sourceMarks =
                isLink ? removeMarkTypeFromSet(marks, MarkType::Link) : marks;
            m_atoms.push_back(
                Node::create(NodeType::InlineSource, {{"text", source->value}}, {}, sourceMarks));
            m_inline.push_back({QStringView(), sourceMarks, int(m_atoms.size()) - 1});
            return;
        }
        if (tag == GUMBO_TAG_PRE && hasAttribute(element, "data-source-kind")) {
            const QString text = plainText(element);
            addBlock(Node::create(NodeType::SourceBlock,
                                  {{"kind", sourceKind(attribute(element, "data-source-kind"))}},
                                  text.isEmpty() ? Fragment() : Fragment::from(Node::text(text))));
            return;
        }
        switch (tag) {
        case GUMBO_TAG_BR:
            addHardBreak(marks);
            return;
        case GUMBO_TAG_HR:
            addBlock(Node::create(NodeType::HorizontalRule));
            return;
        case GUMBO_TAG_IMG:
            if (hasAttribute(element, "src"))
                addBlock(image(element));
            return;
        case GUMBO_TAG_PRE:
            addBlock(codeBlock(element));
            return;
        case GUMBO_TAG_P:
            countItemParagraph();
            readTextblock(element,
                          {.type = NodeType::Paragraph, .attrs = {}, .explicitElement = true},
                          marks, spanStyle, depth);
            return;
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6: {
            // One set of attributes per level, shared by the headings of the document.
            static const std::array<Attrs, 6> levels{Attrs{{"level", 1}}, Attrs{{"level", 2}},
                                                     Attrs{{"level", 3}}, Attrs{{"level", 4}},
                                                     Attrs{{"level", 5}}, Attrs{{"level", 6}}};
            const Attrs& level = levels[size_t(int(tag) - int(GUMBO_TAG_H1))];
            readTextblock(element,
                          {.type = NodeType::Heading, .attrs = level, .explicitElement = true},
                          marks, spanStyle, depth);
            return;
        }
        case GUMBO_TAG_BLOCKQUOTE:
            readContainer(element, NodeType::Blockquote, {}, marks, spanStyle, depth);
            return;
        case GUMBO_TAG_UL:
            readContainer(element, NodeType::BulletList, {}, marks, spanStyle, depth);
            return;
        case GUMBO_TAG_OL:
            readContainer(element, NodeType::OrderedList, orderedListAttrs(element), marks,
                          spanStyle, depth);
            return;
        case GUMBO_TAG_LI:
            if (isListType(m_containers.back().type)) {
                readContainer(element, NodeType::ListItem, {}, marks, spanStyle, depth);
                return;
            }
            break;
        default:
            break;
        }

        QString innerSpanStyle = spanStyle;
        const MarkSet inner = elementMarks(element, marks, innerSpanStyle);
        if (isBlockLevel(tag)) {
            flushInline();
            const Textblock outer = m_textblock;
            m_textblock = {};
            readChildren(element, inner, innerSpanStyle, depth);
            flushInline();
            m_textblock = outer;
        } else {
            readChildren(element, inner, innerSpanStyle, depth);
        }
    }

    MarkSet elementMarks(const Element& element, const MarkSet& marks, QString& spanStyle) const {
        MarkSet result = marks;
        const bool styled = hasAttribute(element, "style");
        const StyleDeclarations own =
            styled ? StyleDeclarations::parse(attribute(element, "style")) : StyleDeclarations();
        auto add = [&](MarkType type, const Attrs& attrs = {}) {
            // Most marked text has just this one mark: those sets are shared.
            if (result.isEmpty() && attrs.isEmpty() && !hasAttributes(type))
                result = singleMarkSet(type);
            else
                result = addMarkToSet(result, Mark::create(type, attrs));
        };
        switch (element.tag) {
        case GUMBO_TAG_STRONG:
            add(MarkType::Bold);
            break;
        case GUMBO_TAG_B:
            if (own.fontWeight != u"normal")
                add(MarkType::Bold);
            break;
        case GUMBO_TAG_EM:
            add(MarkType::Italic);
            break;
        case GUMBO_TAG_I:
            if (own.fontStyle != u"normal")
                add(MarkType::Italic);
            break;
        case GUMBO_TAG_S:
        case GUMBO_TAG_DEL:
        case GUMBO_TAG_STRIKE:
            add(MarkType::Strike);
            break;
        case GUMBO_TAG_U:
            add(MarkType::Underline);
            break;
        case GUMBO_TAG_CODE:
            add(MarkType::Code);
            break;
        case GUMBO_TAG_A:
            if (const std::optional<Mark> link = linkMark(element))
                result = addMarkToSet(result, *link);
            break;
        case GUMBO_TAG_SPAN:
            if (styled) {
                spanStyle = spanStyle.isEmpty() ? attribute(element, "style")
                                                : spanStyle + u';' + attribute(element, "style");
                const StyleDeclarations combined = StyleDeclarations::parse(spanStyle);
                Attrs attrs;
                if (combined.color)
                    attrs.insert("color", *combined.color);
                if (combined.fontSize)
                    attrs.insert("fontSize", *combined.fontSize);
                // A style that sets neither is no text style: written as a bare span, it
                // would be gone on the next read.
                if (!attrs.isEmpty())
                    add(MarkType::TextStyle, attrs);
            }
            break;
        default:
            break;
        }
        return styled ? applyStyleMarks(result, own) : result;
    }

    // The link mark of an "a" element; none without a readable address.
    std::optional<Mark> linkMark(const Element& element) const {
        static constexpr const char* otherNames[] = {"target", "rel", "class", "title"};
        const HtmlTree::Attribute* href = m_tree->attribute(element, "href");
        if (!href)
            return std::nullopt;
        // A note links to the same place again and again: links with nothing but an
        // address are made once per address.
        const bool addressOnly =
            std::none_of(std::begin(otherNames), std::end(otherNames),
                         [&](const char* name) { return hasAttribute(element, name); });
        if (addressOnly)
            if (const auto known = m_addressOnlyLinks.constFind(href->value);
                known != m_addressOnlyLinks.constEnd())
                return *known;
        std::optional<Mark> link;
        if (isReadableLinkAddress(href->value)) {
            // The defaults with the element's own values: what Mark::create makes of them,
            // built with one copy instead of two.
            Attrs attrs = markAttrs(MarkType::Link);
            attrs.insert(QLatin1String("href"), href->value);
            for (const char* name : otherNames)
                if (hasAttribute(element, name))
                    attrs.insert(QLatin1String(name), attribute(element, name));
            link = Mark{MarkType::Link, attrs};
        }
        if (addressOnly)
            m_addressOnlyLinks.insert(href->value, link);
        return link;
    }

    void readTextblock(const Element& element, const Textblock& kind, const MarkSet& marks,
                       const QString& spanStyle, int depth) {
        flushInline();
        const Textblock outer = m_textblock;
        m_textblock = kind;
        QString innerSpanStyle = spanStyle;
        readChildren(element, elementMarks(element, marks, innerSpanStyle), innerSpanStyle, depth);
        flushInline();
        m_textblock = outer;
        if (kind.type == NodeType::Heading) {
            for (const Node& block : m_afterHeading)
                appendBlock(block);
            m_afterHeading.clear();
        }
    }

    void readContainer(const Element& element, NodeType type, const Attrs& attrs,
                       const MarkSet& marks, const QString& spanStyle, int depth) {
        flushInline();
        const Textblock outer = m_textblock;
        m_textblock = {};
        Attrs containerAttrs = attrs;
        if (isListType(type) && attribute(element, "data-tight") == u"true")
            setTight(type, containerAttrs, true);
        m_containers.push_back({type, containerAttrs, {}});
        QString innerSpanStyle = spanStyle;
        readChildren(element, elementMarks(element, marks, innerSpanStyle), innerSpanStyle, depth);
        flushInline();
        closeContainer();
        m_textblock = outer;
    }

    Attrs orderedListAttrs(const Element& element) const {
        Attrs attrs;
        bool isNumber = false;
        const int start = attribute(element, "start").trimmed().toInt(&isNumber);
        attrs.insert("start", isNumber ? start : 1);
        if (hasAttribute(element, "type"))
            attrs.insert("type", attribute(element, "type"));
        return attrs;
    }

    Node image(const Element& element) const {
        Attrs attrs;
        for (const char* name : {"src", "alt", "title", "width", "height"})
            if (hasAttribute(element, name))
                attrs.insert(QLatin1String(name), attribute(element, name));
        return Node::create(NodeType::Image, attrs);
    }

    Node codeBlock(const Element& element) const {
        Attrs attrs;
        for (int index = element.firstChild; index >= 0;) {
            const Element& child = m_tree->nodes[size_t(index)];
            index = child.nextSibling;
            if (child.kind != HtmlTree::Kind::Element)
                continue;
            static const QRegularExpression spaces(QStringLiteral("\\s+"));
            const QStringList classes = attribute(child, "class").split(spaces, Qt::SkipEmptyParts);
            for (const QString& name : classes) {
                if (name.startsWith(u"language-")) {
                    attrs.insert("language", name.mid(9));
                    if (hasAttribute(child, "data-meta"))
                        attrs.insert("meta", attribute(child, "data-meta"));
                    break;
                }
            }
            break;
        }
        const QString text = plainText(element);
        return Node::create(NodeType::CodeBlock, attrs,
                            text.isEmpty() ? Fragment() : Fragment::from(Node::text(text)));
    }

    // The text of an element with line breaks as line feeds, walked without recursion.
    QString plainText(const Element& root) const {
        QString text;
        std::vector<int> stack{root.firstChild};
        while (!stack.empty()) {
            const int index = stack.back();
            if (index < 0) {
                stack.pop_back();
                continue;
            }
            const Element& child = m_tree->nodes[size_t(index)];
            stack.back() = child.nextSibling;
            if (child.kind == HtmlTree::Kind::Text) {
                text += m_tree->textOf(child);
            } else if (child.kind == HtmlTree::Kind::Element && !isIgnored(child.tag)) {
                if (child.tag == GUMBO_TAG_BR)
                    text += u'\n';
                else
                    stack.push_back(child.firstChild);
            }
        }
        return text;
    }

    QString attribute(const Element& element, const char* name) const {
        const HtmlTree::Attribute* found = m_tree->attribute(element, name);
        return found ? found->value : QString();
    }

    bool hasAttribute(const Element& element, const char* name) const {
        return m_tree->attribute(element, name) != nullptr;
    }

    void addText(QStringView text, const MarkSet& marks) {
        if (!text.isEmpty())
            m_inline.push_back({text, marks});
    }

    // Text made here rather than found in the tree lives as long as the builder.
    void addOwnedText(const QString& text, const MarkSet& marks) {
        m_ownedTexts.push_back(text);
        addText(m_ownedTexts.back(), marks);
    }

    void addHardBreak(const MarkSet& marks) { m_inline.push_back({QStringView(), marks}); }

    // Adjacent text with the same marks, gathered into one text node. The pieces are kept
    // as views and copied once, into a string of the right size.
    class TextRun {
    public:
        TextRun(std::vector<Node>& nodes, TextBlocks& texts) : m_nodes(nodes), m_texts(texts) {}
        void add(QStringView text, const MarkSet& marks) {
            if (m_marks && !(*m_marks == marks))
                flush();
            m_marks = &marks;
            m_pieces.append(text);
            m_size += text.size();
        }
        void flush() {
            if (m_size > 0)
                m_nodes.push_back(Node::text(m_texts.take(m_pieces, m_size), *m_marks));
            m_pieces.clear();
            m_size = 0;
            m_marks = nullptr;
        }

    private:
        std::vector<Node>& m_nodes;
        TextBlocks& m_texts;
        QVarLengthArray<QStringView, 16> m_pieces;
        qsizetype m_size = 0;
        const MarkSet* m_marks = nullptr;
    };

    // Ends the inline content gathered so far as a text block, collapsing white space.
    void flushInline() {
        std::vector<Node> nodes;
        nodes.reserve(m_inline.size() + 1);
        TextRun run(nodes, m_texts);
        bool pendingSpace = false;
        bool atStart = true;
        const MarkSet* spaceMarks = nullptr;
        for (const InlineItem& item : m_inline) {
            if (item.text.isEmpty() && item.atom >= 0) {
                if (pendingSpace && !atStart)
                    run.add(u" ", *spaceMarks);
                pendingSpace = false;
                run.flush();
                nodes.push_back(m_atoms[size_t(item.atom)]);
                atStart = false;
                continue;
            }
            if (item.text.isEmpty()) {
                // White space at the end of a line and at the start of the next is not laid
                // out, as at the ends of a block.
                pendingSpace = false;
                run.flush();
                nodes.push_back(Node::create(NodeType::HardBreak));
                atStart = true;
                continue;
            }
            const QStringView text = item.text;
            if (m_codeSpaces == CodeSpaces::Kept && findMarkType(item.marks, MarkType::Code)) {
                if (pendingSpace && !atStart)
                    run.add(u" ", *spaceMarks);
                pendingSpace = false;
                atStart = false;
                // A line feed reaches code only from an HTML element that spans lines; in
                // inline code it would be a space (which writes and reads back as one).
                if (text.contains(u'\n')) {
                    m_ownedTexts.push_back(text.toString().replace(u'\n', u' '));
                    run.add(m_ownedTexts.back(), item.marks);
                } else {
                    run.add(text, item.marks);
                }
                continue;
            }
            for (qsizetype i = 0; i < text.size();) {
                if (isHtmlSpace(text[i])) {
                    if (!pendingSpace)
                        spaceMarks = &item.marks;
                    pendingSpace = true;
                    ++i;
                    continue;
                }
                if (pendingSpace && !atStart)
                    run.add(u" ", *spaceMarks);
                pendingSpace = false;
                atStart = false;
                // The characters up to the next white space that changes go in at once: a
                // single space between two other characters stays as it is.
                qsizetype end = i + 1;
                while (end < text.size()) {
                    if (!isHtmlSpace(text[end]))
                        ++end;
                    else if (text[end] == u' ' && end + 1 < text.size() &&
                             !isHtmlSpace(text[end + 1]))
                        end += 2;
                    else
                        break;
                }
                run.add(text.sliced(i, end - i), item.marks);
                i = end;
            }
        }
        run.flush();
        m_inline.clear();
        m_atoms.clear();
        if (nodes.empty() && !(m_textblock.explicitElement && !m_textblock.split))
            return;
        appendBlock(Node::create(m_textblock.type, m_textblock.attrs, Fragment(std::move(nodes))));
    }

    // A block met inside inline content splits a paragraph around it; a heading stays whole,
    // the block following it.
    void addBlock(const Node& block) {
        if (m_textblock.type == NodeType::Heading) {
            m_afterHeading.push_back(block);
            return;
        }
        const bool insideTextblock = m_textblock.explicitElement;
        if (insideTextblock)
            m_textblock.split = true;
        flushInline();
        appendBlock(block);
    }

    // A list is tight when its items' paragraphs have no element of their own; those of a
    // list or quote nested in an item do not count.
    void countItemParagraph() {
        const size_t depth = m_containers.size();
        if (depth >= 1 && isListType(m_containers[depth - 1].type))
            ++m_containers[depth - 1].itemParagraphs;
        else if (depth >= 2 && m_containers[depth - 1].type == NodeType::ListItem &&
                 isListType(m_containers[depth - 2].type))
            ++m_containers[depth - 2].itemParagraphs;
    }

    void appendBlock(const Node& block) {
        Container& container = m_containers.back();
        if (isListType(container.type) && block.type() != NodeType::ListItem) {
            // Content loose in a list becomes an item of its own.
            m_containers.push_back({NodeType::ListItem, {}, {block}});
            closeContainer();
            return;
        }
        container.blocks.push_back(block);
    }

    void closeContainer() {
        Container container = std::move(m_containers.back());
        m_containers.pop_back();
        std::vector<Node>& blocks = container.blocks;
        switch (container.type) {
        case NodeType::ListItem:
            if (blocks.empty() || blocks.front().type() != NodeType::Paragraph)
                blocks.insert(blocks.begin(), Node::create(NodeType::Paragraph));
            break;
        case NodeType::BulletList:
        case NodeType::OrderedList:
            if (blocks.empty())
                return;
            if (!container.attrs.contains("tight"))
                setTight(container.type, container.attrs, container.itemParagraphs == 0);
            break;
        default:
            if (blocks.empty())
                blocks.push_back(Node::create(NodeType::Paragraph));
            break;
        }
        appendBlock(Node::create(container.type, container.attrs, Fragment(std::move(blocks))));
    }

    const HtmlTree* m_tree = nullptr; // the tree being read
    CodeSpaces m_codeSpaces;
    std::vector<Container> m_containers;
    std::vector<InlineItem> m_inline;
    std::vector<Node> m_atoms; // of the inline content gathered so far
    std::deque<QString> m_ownedTexts;
    TextBlocks m_texts;               // for the text of the document's text nodes
    std::vector<Node> m_afterHeading; // blocks met inside the heading being read
    mutable QHash<QString, std::optional<Mark>> m_addressOnlyLinks;
    Textblock m_textblock;
};

HtmlTreeDocumentReader::HtmlTreeDocumentReader(CodeSpaces codeSpaces)
    : m_builder(std::make_unique<DocumentBuilder>(codeSpaces)) {}

HtmlTreeDocumentReader::~HtmlTreeDocumentReader() = default;

void HtmlTreeDocumentReader::read(const HtmlTree& tree) {
    m_builder->read(tree);
}

Node HtmlTreeDocumentReader::finish() {
    return m_builder->finish();
}

Node documentFromHtmlTree(const HtmlTree& tree, CodeSpaces codeSpaces) {
    HtmlTreeDocumentReader reader(codeSpaces);
    reader.read(tree);
    return reader.finish();
}

} // namespace zorel::editor::format
