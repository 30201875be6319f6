#pragma once

#include <gumbo.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zorel::editor::format {

// The element tree an HTML parser builds, held in flat arrays so that reading it into a
// document costs no allocation per node. Node 0 is the body element.
struct HtmlTree {
    enum class Kind : quint8 { Element, Text, Other };
    struct Node {
        Kind kind = Kind::Other;
        GumboTag tag = GUMBO_TAG_UNKNOWN;
        int firstChild = -1;
        int nextSibling = -1;
        int firstAttribute = 0;
        int attributeCount = 0;
        qsizetype textStart = 0; // into `text`
        qsizetype textLength = 0;
    };
    struct Attribute {
        QByteArray name; // lower case
        QString value;
    };

    std::vector<Node> nodes;
    std::vector<Attribute> attributes;
    QString text;

    const Node& body() const { return nodes.front(); }
    QStringView textOf(const Node& node) const {
        return QStringView(text).mid(node.textStart, node.textLength);
    }
    const Attribute* attribute(const Node& element, const char* name) const;
};

// The tree gumbo built for a whole page; an empty body when it has none.
HtmlTree htmlTreeFromGumbo(const GumboOutput& output);

// Parses the HTML that cmark renders, with the inline tags notes use for underline and
// colour, much faster than a general parser. Gives no tree for anything outside that
// well-nested subset (comments, misnested or unknown tags, character references other than
// the ones cmark writes): only there could a general parser build a different tree.
// (html_tree_assembler.cpp)
std::optional<HtmlTree> parseRenderedHtml(const QByteArray& utf8Html);

} // namespace zorel::editor::format
