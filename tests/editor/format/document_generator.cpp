#include "document_generator.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace zorel::editor::format::test {

namespace {

class Generator {
public:
    Generator(std::mt19937& random, DocumentShape shape) : m_random(random), m_shape(shape) {}

    Node document() {
        std::vector<Node> blocks;
        if (chance(10))
            blocks.push_back(source(QStringLiteral("frontMatter"),
                                    {"---\ntitle: Notes\ntags: [a, b]\n---", "+++\nx = 1\n+++"}));
        for (Node& block : blockList(0, 1 + below(6)))
            blocks.push_back(std::move(block));
        // A footnote reference reads as one only when its definition is there.
        if (m_referencesFootnote && !m_definesFootnote)
            blocks.push_back(source(QStringLiteral("footnote"), {"[^n]: the note"}));
        return Node::create(NodeType::Doc, {}, Fragment(std::move(blocks)));
    }

private:
    struct Segment {
        QString text;
        MarkSet marks;
        bool hardBreak = false;
        QString source = {}; // kept inline source, written as it stands; no text then
    };

    int below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(m_random)); }
    bool chance(int percent) { return below(100) < percent; }
    bool loose() const { return m_shape == DocumentShape::Loose; }
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[size_t(below(int(items.size())))];
    }

    // A word: letters, digits, markdown's punctuation and other characters.
    QString word() {
        static const std::vector<QString> pieces{
            "a",  "b",     "word",  "Zorel",   "x1",  "42",         "_",        "__",  "*",
            "**", "~",     "~~",    "[",       "]",   "[[",         "]]",       "<",   ">",
            "&",  "&amp;", "&#42;", "\\",      "#",   "`",          "!",        "-",   "+",
            "=",  "|",     ":",     "(",       ")",   "\"",         "'",        ".",   "1.",
            "2)", "é",     "ß",     "\u00a0",  "😀",   "http://x.y", "__init__", "a_b", "_a",
            "b_", "*a*",   "<u>",   "</span>", "-->", "<!--",
        };
        QString text;
        const int count = 1 + below(3);
        for (int i = 0; i < count; ++i)
            text += pick(pieces);
        return text;
    }

    // Words separated by single spaces; in a loose document also by runs of white space,
    // with white space at either end.
    QString phrase() {
        QString text;
        const int count = 1 + below(4);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += loose() && chance(20) ? QStringLiteral("  ") : QStringLiteral(" ");
            text += word();
        }
        if (loose() && chance(15))
            text = u' ' + text;
        if (loose() && chance(15))
            text += u' ';
        return text;
    }

    Mark link() {
        static const std::vector<QString> addresses{
            "https://a.b/c",   "https://a.b/x_y?q=1&r=2#f",
            "note.md",         "sub/note%20two.md",
            "mailto:x@y.z",    "#anchor",
            "https://a.b/(x)", "http://x.y",
        };
        Attrs attrs{{"href", pick(addresses)}};
        if (chance(20))
            attrs.insert("title", chance(50) ? QStringLiteral("a \"title\"") : word());
        return Mark::create(MarkType::Link, attrs);
    }

    Mark textStyle() {
        Attrs attrs;
        if (chance(70) || loose())
            attrs.insert("color", pick(std::vector<QString>{"#a78bfa", "red", "rgb(1, 2, 3)"}));
        if (attrs.isEmpty() || chance(30))
            attrs.insert("fontSize", pick(std::vector<QString>{"18px", "1.2rem"}));
        if (loose() && chance(10))
            attrs = {};
        return Mark::create(MarkType::TextStyle, attrs);
    }

    // Marks for one stretch of text; inline code excludes every other mark.
    MarkSet marks() {
        MarkSet set;
        if (chance(10))
            return {Mark::create(MarkType::Code)};
        if (chance(15))
            set = addMarkToSet(set, link());
        if (chance(10))
            set = addMarkToSet(set, textStyle());
        for (MarkType type :
             {MarkType::Bold, MarkType::Italic, MarkType::Strike, MarkType::Underline})
            if (chance(20))
                set = addMarkToSet(set, Mark::create(type));
        return set;
    }

    MarkSet spaceMarks(const MarkSet& set) const {
        if (loose())
            return set;
        MarkSet kept;
        for (const Mark& mark : set)
            if (!isEmphasis(mark))
                kept.append(mark);
        return kept;
    }

    static bool isEmphasis(const Mark& mark) {
        return mark.type == MarkType::Bold || mark.type == MarkType::Italic ||
               mark.type == MarkType::Strike;
    }

    // A text block's content. Marks come as stretches over one or more segments, so that
    // they nest and overlap; a held document has no white space where the reader drops or
    // moves it.
    std::vector<Node> inlineContent(bool allowBreaks) {
        std::vector<Segment> segments;
        const int stretches = 1 + below(4);
        for (int s = 0; s < stretches; ++s) {
            const MarkSet outer = marks();
            const int count = 1 + below(3);
            for (int i = 0; i < count; ++i) {
                MarkSet set = outer;
                if (!findMarkType(set, MarkType::Code) && chance(30))
                    for (const Mark& mark : marks())
                        if (mark.type != MarkType::Code)
                            set = addMarkToSet(set, mark);
                // A held document has white space between emphasis and what follows it, or
                // a delimiter next to punctuation would move (bold «word.» before «b» is
                // written «**word**.b»).
                if (i > 0 || s > 0)
                    segments.push_back(
                        {QStringLiteral(" "), chance(50) ? spaceMarks(set) : MarkSet{}});
                if (allowBreaks && (i > 0 || s > 0) && chance(10))
                    segments.push_back({{}, {}, true});
                if (chance(8))
                    segments.push_back({{}, {}, false, inlineSource()});
                segments.push_back({phrase(), set});
            }
        }
        if (loose() && allowBreaks && chance(10))
            segments.push_back({{}, {}, true});
        if (!loose())
            hold(segments);
        return merged(segments);
    }

    // Where the reader would not give the content back as it stands, changes it so that it
    // would: no white space at the ends of the block, around hard breaks or at the edges of
    // emphasis, nor twice in a row; no empty inline code.
    static void hold(std::vector<Segment>& segments) {
        auto isSpaceAt = [&](size_t i, bool atEnd) {
            const QString& text = segments[i].text; // empty for kept source
            return !segments[i].hardBreak && !text.isEmpty() &&
                   (atEnd ? text.back() : text.front()) == u' ';
        };
        bool changed = true;
        while (changed) {
            changed = false;
            for (size_t i = 0; i < segments.size(); ++i) {
                Segment& segment = segments[i];
                if (segment.hardBreak || !segment.source.isEmpty())
                    continue;
                const bool breakBefore = i == 0 || segments[i - 1].hardBreak;
                const bool breakAfter = i + 1 == segments.size() || segments[i + 1].hardBreak;
                const bool spaceBefore = i > 0 && isSpaceAt(i - 1, true);
                const bool emphasisEdge =
                    std::any_of(segment.marks.begin(), segment.marks.end(), isEmphasis);
                // Emphasis delimiters count any Unicode white space, the reader only ASCII's.
                QString text = segment.text;
                while (!text.isEmpty() && ((text.front() == u' ' && (breakBefore || spaceBefore)) ||
                                           (text.front().isSpace() && emphasisEdge)))
                    text.remove(0, 1);
                while (!text.isEmpty() && ((text.back() == u' ' && breakAfter) ||
                                           (text.back().isSpace() && emphasisEdge)))
                    text.chop(1);
                if (text != segment.text) {
                    segment.text = text;
                    changed = true;
                }
            }
            const auto empty =
                std::remove_if(segments.begin(), segments.end(), [](const Segment& s) {
                    return !s.hardBreak && s.source.isEmpty() && s.text.isEmpty();
                });
            changed = changed || empty != segments.end();
            segments.erase(empty, segments.end());
            // Hard breaks only between text.
            while (!segments.empty() && segments.front().hardBreak)
                segments.erase(segments.begin()), changed = true;
            while (!segments.empty() && segments.back().hardBreak)
                segments.pop_back(), changed = true;
        }
    }

    // Adjacent text with the same marks is one text node, as in every document.
    static std::vector<Node> merged(const std::vector<Segment>& segments) {
        std::vector<Node> nodes;
        QString text;
        MarkSet marks;
        auto flush = [&] {
            if (!text.isEmpty())
                nodes.push_back(Node::text(text, marks));
            text.clear();
        };
        for (const Segment& segment : segments) {
            if (segment.hardBreak) {
                flush();
                nodes.push_back(Node::create(NodeType::HardBreak));
                continue;
            }
            if (!segment.source.isEmpty()) {
                flush();
                nodes.push_back(
                    Node::create(NodeType::InlineSource, {{"text", segment.source}}, {}, {}));
                continue;
            }
            if (!text.isEmpty() && !(marks == segment.marks))
                flush();
            marks = segment.marks;
            text += segment.text;
        }
        flush();
        return nodes;
    }

    // HTML the document has no marks for, a comment, a footnote reference or a linked image.
    QString inlineSource() {
        static const std::vector<QString> sources{
            "<kbd>",
            "</kbd>",
            "<sup>",
            "</sup>",
            "<!-- c -->",
            "<img src=\"a.png\" width=\"40\">",
            "[![a](i.png)](https://x.org)",
            "[^n]",
        };
        const QString& picked = pick(sources);
        if (picked == u"[^n]")
            m_referencesFootnote = true;
        return picked;
    }

    // A source block of the kinds that stand anywhere; footnote definitions only at the top.
    Node sourceBlock(int depth) {
        switch (below(depth == 0 ? 3 : 2)) {
        case 0:
            return source(QStringLiteral("table"),
                          {"| a | b |\n|---|:-:|\n| `c` | d \\| e |", "| x |\n| - |"});
        case 1:
            return source(QStringLiteral("html"),
                          {"<!-- note -->", "<div id=\"install\"></div>",
                           "<table>\n  <tr><td>1</td></tr>\n</table>",
                           "<details>\n<summary>More</summary>\n</details>"});
        default: {
            Node definition =
                source(QStringLiteral("footnote"), {"[^n]: the note", "[^long]: First\n    more"});
            m_definesFootnote = m_definesFootnote || definition.textContent().startsWith(u"[^n]");
            return definition;
        }
        }
    }

    Node source(const QString& kind, const std::vector<QString>& texts) {
        return Node::create(NodeType::SourceBlock, {{"kind", kind}},
                            Fragment::from(Node::text(pick(texts))));
    }

    // The paragraph with a task's marker before its text.
    Node asTask(const Node& paragraph) {
        const QString marker = pick(std::vector<QString>{"[ ] ", "[x] ", "[X] "});
        std::vector<Node> content{Node::text(marker)};
        for (const Node& child : paragraph.content()) {
            if (content.size() == 1 && child.isText() && child.marks().empty())
                content[0] = Node::text(marker + child.textValue());
            else
                content.push_back(child);
        }
        return Node::create(NodeType::Paragraph, {}, Fragment(std::move(content)));
    }

    Node paragraph() {
        if (loose() && chance(5))
            return Node::create(NodeType::Paragraph);
        std::vector<Node> content = inlineContent(true);
        // Held white space may leave nothing, and an empty paragraph is not written.
        if (content.empty())
            content.push_back(Node::text(QStringLiteral("a")));
        return Node::create(NodeType::Paragraph, {}, Fragment(std::move(content)));
    }

    Node heading() {
        const Attrs attrs{{"level", 1 + below(6)}};
        if (chance(5))
            return Node::create(NodeType::Heading, attrs);
        return Node::create(NodeType::Heading, attrs, Fragment(inlineContent(loose())));
    }

    Node codeBlock() {
        static const std::vector<QString> lines{
            "int x = 1;", "  indented",   "```", "````x", "~~~",
            "",           "<b>&amp;</b>", "\\*", "- a",   "\t tab",
        };
        QStringList code;
        const int count = 1 + below(3);
        for (int i = 0; i < count; ++i)
            code << pick(lines);
        QString text = code.join(u'\n');
        if (chance(10))
            text += u'\n';
        Attrs attrs;
        if (chance(50))
            attrs.insert("language",
                         pick(std::vector<QString>{"cpp", "text", "c++", "x_y", "a`b"}));
        // The rest of a fence's info string after the language.
        if (attrs.contains("language") && chance(30))
            attrs.insert("meta", pick(std::vector<QString>{"title=\"a.py\"", "{linenos=true} 10.0",
                                                           " two  spaces"}));
        return Node::create(NodeType::CodeBlock, attrs,
                            text.isEmpty() ? Fragment() : Fragment::from(Node::text(text)));
    }

    Node image() {
        static const std::vector<QString> sources{"a.png", "img/b%20c.png", "https://a.b/c.jpg",
                                                  "x_(1).png"};
        Attrs attrs{{"src", pick(sources)}, {"alt", chance(30) ? QString() : phrase().trimmed()}};
        if (chance(20))
            attrs.insert("title", chance(50) ? QStringLiteral("say \"hi\"") : word());
        return Node::create(NodeType::Image, attrs);
    }

    // A list item's blocks. In a held tight list an item holds a paragraph and perhaps a list
    // that can follow it directly; anything else would read back loose.
    Node listItem(int depth, bool tight) {
        std::vector<Node> blocks{chance(20) ? asTask(paragraph()) : paragraph()};
        if (tight && !loose()) {
            if (depth < 3 && chance(30))
                blocks.push_back(list(depth + 1, ListStart::CanFollowText, Looseness::Tight));
        } else if (chance(50)) {
            std::vector<Node> more = blockList(depth + 1, 1 + below(2));
            blocks.insert(blocks.end(), more.begin(), more.end());
        }
        return Node::create(NodeType::ListItem, {}, Fragment(std::move(blocks)));
    }

    enum class ListStart { Any, CanFollowText };
    // A list in a tight list is tight too: a paragraph element anywhere in a list makes the
    // reader read it loose.
    enum class Looseness { Any, Tight };

    Node list(int depth, ListStart start, Looseness looseness = Looseness::Any) {
        const bool ordered = chance(40);
        const bool tight = looseness == Looseness::Tight || chance(60);
        // A held loose list needs two items to show that it is loose.
        const int count = (tight || loose() ? 1 : 2) + below(3);
        std::vector<Node> items;
        for (int i = 0; i < count; ++i)
            items.push_back(listItem(depth, tight));
        Attrs attrs{{"tight", tight}};
        if (ordered)
            attrs.insert("start",
                         start == ListStart::CanFollowText || chance(50)
                             ? 1
                             : pick(std::vector<int>{0, 2, 9, 99, 12345}) + (loose() ? 0 : 1));
        return Node::create(ordered ? NodeType::OrderedList : NodeType::BulletList, attrs,
                            Fragment(std::move(items)));
    }

    Node blockquote(int depth) {
        return Node::create(NodeType::Blockquote, {}, Fragment(blockList(depth + 1, 1 + below(2))));
    }

    Node block(int depth) {
        const int kind = below(depth < 3 ? 10 : 6);
        switch (kind) {
        case 0:
        case 1:
        case 2:
            return paragraph();
        case 3:
            return heading();
        case 4:
            return codeBlock();
        case 5:
            if (chance(30))
                return sourceBlock(depth);
            return chance(50) ? image() : Node::create(NodeType::HorizontalRule);
        case 6:
        case 7:
            return list(depth, ListStart::Any);
        default:
            return blockquote(depth);
        }
    }

    std::vector<Node> blockList(int depth, int count) {
        std::vector<Node> blocks;
        for (int i = 0; i < count; ++i)
            blocks.push_back(block(depth));
        return blocks;
    }

    std::mt19937& m_random;
    DocumentShape m_shape;
    bool m_referencesFootnote = false;
    bool m_definesFootnote = false;
};

bool isEmphasisMarked(const Node& text) {
    return std::any_of(text.marks().begin(), text.marks().end(), [](const Mark& mark) {
        return mark.type == MarkType::Bold || mark.type == MarkType::Italic ||
               mark.type == MarkType::Strike;
    });
}

// The rules that Generator::hold makes true, checked on a text block's content.
bool hasHeldInlineShape(const Node& block) {
    const int count = block.childCount();
    if (block.type() == NodeType::Paragraph && count == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        const Node& node = block.child(i);
        const bool breakBefore = i == 0 || block.child(i - 1).type() == NodeType::HardBreak;
        const bool breakAfter = i + 1 == count || block.child(i + 1).type() == NodeType::HardBreak;
        if (node.type() == NodeType::InlineSource) {
            // Kept source that would begin an HTML block at the start of the block.
            const QString source = node.attrs().value(QLatin1String("text")).toString();
            if (i == 0 && (source.startsWith(u"<!--") || (source.startsWith(u'<') && breakAfter)))
                return false;
            continue;
        }
        if (!node.isText()) {
            // A heading is one line; a hard break at an end writes nothing.
            if (block.type() == NodeType::Heading || breakBefore || breakAfter)
                return false; // a hard break at an end
            continue;
        }
        const QString& text = node.textValue();
        const bool spaceBefore =
            i > 0 && block.child(i - 1).isText() && block.child(i - 1).textValue().back() == u' ';
        if (text.contains(QStringLiteral("  ")))
            return false;
        if (text.front() == u' ' && (breakBefore || spaceBefore))
            return false;
        if (text.back() == u' ' && breakAfter)
            return false;
        if (isEmphasisMarked(node) && (text.front().isSpace() || text.back().isSpace()))
            return false;
    }
    return true;
}

bool isList(const Node& node) {
    return node.type() == NodeType::BulletList || node.type() == NodeType::OrderedList;
}

bool isTight(const Node& list) {
    return list.attrs().value(QLatin1String("tight")).toBool(true);
}

// A loose list shows that it is loose only with a blank line in it; a tight one reads back
// loose when a list inside it is loose.
bool hasHeldListShape(const Node& list) {
    if (!isTight(list))
        return list.childCount() > 1 || list.firstChild().childCount() > 1;
    bool held = true;
    list.descendants([&](const Node& node, int, const Node*, int) {
        held = held && !(isList(node) && !isTight(node));
        return held;
    });
    return held;
}

} // namespace

bool hasHeldShape(const Node& document) {
    bool held = true;
    bool referencesFootnote = false;
    bool definesFootnote = false;
    document.descendants([&](const Node& node, int, const Node*, int) {
        if (node.type() == NodeType::Paragraph || node.type() == NodeType::Heading)
            held = held && hasHeldInlineShape(node);
        if (isList(node))
            held = held && hasHeldListShape(node);
        if (node.type() == NodeType::InlineSource)
            referencesFootnote = referencesFootnote ||
                                 node.attrs().value(QLatin1String("text")).toString() == u"[^n]";
        if (node.type() == NodeType::SourceBlock)
            definesFootnote = definesFootnote || node.textContent().startsWith(u"[^n]:");
        return held;
    });
    // A footnote reference is one only while its definition is there.
    return held && (definesFootnote || !referencesFootnote);
}

Node generateDocument(std::mt19937& random, DocumentShape shape) {
    return Generator(random, shape).document();
}

} // namespace zorel::editor::format::test
