/*
 * Test helpers that build model documents from nested calls and track named positions through
 * them. Each call yields a Built run of sibling nodes, with its tags stored as offsets from the
 * run's start. concat shifts each part's tags by the node sizes before it, block wraps a run in
 * one node and moves its tags one step inward, and marked adds a mark to the run's inline nodes.
 * doc makes the outermost run the content of a Doc root without shifting it, and stateFor reads
 * the tags as a selection.
 */
#pragma once

// Builds documents that read like what they mean:
//   auto d = doc(p("foo ", strong("b<a>ar")), ul(li(p("a<b>"))));
// "<name>" inside a text marks a position, read back with d.tag("name").

#include "editor/model/editor_state.h"
#include "editor/model/json.h"
#include "editor/model/node.h"
#include "support/qt_printers.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <map>
#include <ostream>
#include <vector>

namespace zorel::editor::test {

// A run of sibling nodes with named positions relative to its start.
struct Built {
    std::vector<Node> nodes;
    std::map<QString, int> tags;

    Built() = default;
    Built(const char* text) : Built(QString::fromUtf8(text)) {}
    // Tags are stripped in order, and each records the length of plain text before it, so "a<x>b"
    // gives text "ab" with x at 1. A repeated name keeps its last position, and text made only of
    // tags yields no node, with its tags at 0.
    Built(const QString& text) {
        static const QRegularExpression tag(QStringLiteral("<(\\w+)>"));
        QString plain;
        int last = 0;
        for (auto it = tag.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            plain += text.mid(last, match.capturedStart() - last);
            tags[match.captured(1)] = int(plain.size());
            last = int(match.capturedEnd());
        }
        plain += text.mid(last);
        if (!plain.isEmpty())
            nodes.push_back(Node::text(plain));
    }
    Built(const Node& node) : nodes{node} {}

    // The sum of nodeSize values, the unit tag offsets are counted in once runs are combined.
    int size() const {
        int size = 0;
        for (const Node& n : nodes)
            size += n.nodeSize();
        return size;
    }
};

inline Built concat(std::initializer_list<Built> parts) {
    Built result;
    int offset = 0;
    for (const Built& part : parts) {
        for (const auto& [name, pos] : part.tags)
            result.tags[name] = offset + pos;
        result.nodes.insert(result.nodes.end(), part.nodes.begin(), part.nodes.end());
        // Offsets advance by each part's size, so concat({"ab", "<x>c"}) puts x at 2.
        offset += part.size();
    }
    return result;
}

inline Built block(NodeType type, const Attrs& attrs, std::initializer_list<Built> children) {
    Built content = concat(children);
    Built result(Node::create(type, attrs, Fragment(content.nodes)));
    // The +1 steps over the node's opening, so p("a<x>b") puts x at 2: 0 is before the paragraph,
    // 1 its inner start, 2 after "a".
    for (const auto& [name, pos] : content.tags)
        result.tags[name] = pos + 1;
    return result;
}

inline Built marked(const Mark& mark, std::initializer_list<Built> children) {
    Built result = concat(children);
    // Only inline nodes gain the mark, and sizes do not change, so the tags stay where concat put
    // them.
    for (Node& node : result.nodes)
        if (node.isInline())
            node = node.withMarks(addMarkToSet(node.marks(), mark));
    return result;
}

// A built document with its named positions.
struct Doc {
    Node node;
    std::map<QString, int> tags;
    int tag(const QString& name) const { return tags.at(name); }
    bool has(const QString& name) const { return tags.count(name) > 0; }
};

template <typename... A> Doc doc(A&&... children) {
    // The root adds no opening step: tags count from the start of the doc's content.
    Built content = concat({Built(children)...});
    return Doc{Node::create(NodeType::Doc, {}, Fragment(content.nodes)), content.tags};
}

// Builders for attribute-less blocks; each argument may be tagged text, a Node or another Built.
#define ZOREL_BLOCK_BUILDER(name, type)                                                            \
    template <typename... A> Built name(A&&... children) {                                         \
        return block(type, {}, {Built(children)...});                                              \
    }
ZOREL_BLOCK_BUILDER(p, NodeType::Paragraph)
ZOREL_BLOCK_BUILDER(blockquote, NodeType::Blockquote)
ZOREL_BLOCK_BUILDER(ul, NodeType::BulletList)
ZOREL_BLOCK_BUILDER(ol, NodeType::OrderedList)
ZOREL_BLOCK_BUILDER(li, NodeType::ListItem)
ZOREL_BLOCK_BUILDER(pre, NodeType::CodeBlock)
#undef ZOREL_BLOCK_BUILDER

template <typename... A> Built h(int level, A&&... children) {
    // The level attribute is set from the first argument; h1 and h2 fix it.
    return block(NodeType::Heading, {{"level", level}}, {Built(children)...});
}
template <typename... A> Built h1(A&&... c) {
    return h(1, c...);
}
template <typename... A> Built h2(A&&... c) {
    return h(2, c...);
}
template <typename... A> Built olFrom(int start, A&&... children) {
    return block(NodeType::OrderedList, {{"start", start}}, {Built(children)...});
}
template <typename... A> Built preLang(const QString& language, A&&... children) {
    return block(NodeType::CodeBlock, {{"language", language}}, {Built(children)...});
}

inline Built hr() {
    return Built(Node::create(NodeType::HorizontalRule));
}
inline Built br() {
    return Built(Node::create(NodeType::HardBreak));
}
// img("a.png") leaves out alt entirely, because the default QString is null, while img("a.png",
// "") stores an empty alt.
inline Built img(const QString& src, const QString& alt = {}) {
    Attrs attrs{{"src", src}};
    if (!alt.isNull())
        attrs.insert("alt", alt);
    return Built(Node::create(NodeType::Image, attrs));
}

// Text kept as written: a block of a kind ("table", "html", ...) and a piece of a line.
inline Built source(const QString& kind, const QString& text) {
    // Empty text gives a source block with no content rather than one holding an empty text node.
    return Built(Node::create(NodeType::SourceBlock, {{"kind", kind}},
                              text.isEmpty() ? Fragment() : Fragment::from(Node::text(text))));
}
// The same with named positions in it ("<a>"): for text without angle brackets of its own.
inline Built sourceAt(const QString& kind, const char* text) {
    // The text goes through Built's tag parsing, and block shifts the tags one past the block's
    // start.
    return block(NodeType::SourceBlock, {{"kind", kind}}, {Built(text)});
}
inline Built inlineSource(const QString& text) {
    return Built(Node::create(NodeType::InlineSource, {{"text", text}}));
}

#define ZOREL_MARK_BUILDER(name, type)                                                             \
    template <typename... A> Built name(A&&... children) {                                         \
        return marked(Mark::create(type), {Built(children)...});                                   \
    }
ZOREL_MARK_BUILDER(strong, MarkType::Bold)
ZOREL_MARK_BUILDER(em, MarkType::Italic)
ZOREL_MARK_BUILDER(code, MarkType::Code)
ZOREL_MARK_BUILDER(strike, MarkType::Strike)
ZOREL_MARK_BUILDER(u, MarkType::Underline)
#undef ZOREL_MARK_BUILDER

template <typename... A> Built a(const QString& href, A&&... children) {
    return marked(Mark::create(MarkType::Link, {{"href", href}}), {Built(children)...});
}
template <typename... A> Built span(const Attrs& style, A&&... children) {
    return marked(Mark::create(MarkType::TextStyle, style), {Built(children)...});
}

// A state whose selection comes from the tags: "node" selects the node there, "a" (with
// "b") a text range or cursor; otherwise the cursor is at the start.
inline EditorState stateFor(const Doc& d) {
    // node is checked first, so it wins when both are tagged; b without a is ignored.
    if (d.has("node"))
        return EditorState::create(d.node, Selection::node(d.node, d.tag("node")));
    if (d.has("a"))
        return EditorState::create(
            d.node, Selection::text(d.node, d.tag("a"), d.has("b") ? d.tag("b") : d.tag("a")));
    return EditorState::create(d.node);
}

inline QString jsonText(const Node& node) {
    // The one-line JSON form that PrintTo below writes.
    return QString::fromUtf8(QJsonDocument(nodeToJson(node)).toJson(QJsonDocument::Compact));
}

} // namespace zorel::editor::test

namespace zorel::editor {
// Failing comparisons print the document's JSON form.
inline void PrintTo(const Node& node, std::ostream* out) {
    *out << test::jsonText(node).toStdString();
}
} // namespace zorel::editor
