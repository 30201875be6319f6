#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace zorel::editor {

// Attribute values are text, numbers, booleans or none (null); JSON values carry exactly that.
using Attrs = QJsonObject;

// Node types in schema order: where a block must be created, the first type that fits wins,
// which is why implicit blocks are paragraphs.
enum class NodeType {
    Paragraph,
    Blockquote,
    BulletList,
    CodeBlock,
    Doc,
    HardBreak,
    Heading,
    HorizontalRule,
    ListItem,
    OrderedList,
    Text,
    Image,
    // What a note holds that has no node of its own (front matter, a table, an HTML block,
    // a footnote), kept as the exact text it was written as; `kind` names which.
    SourceBlock,
    // The same inside a line: an HTML tag or comment, a footnote reference, a linked image.
    InlineSource,
};
inline constexpr int nodeTypeCount = 14;

// Mark types in rank order: a run lists its marks in this order.
enum class MarkType { Link, TextStyle, Bold, Code, Italic, Strike, Underline };
inline constexpr int markTypeCount = 7;

QString nodeTypeName(NodeType type);
std::optional<NodeType> nodeTypeFromName(const QString& name);
QString markTypeName(MarkType type);
std::optional<MarkType> markTypeFromName(const QString& name);

bool isInlineType(NodeType type);
bool isTextblockType(NodeType type);
// Text blocks of plain text kept exactly as typed, line feeds and all: code and source.
bool isPlainTextBlockType(NodeType type);
inline bool isLeafType(NodeType type) {
    return type == NodeType::Text || type == NodeType::HardBreak ||
           type == NodeType::HorizontalRule || type == NodeType::Image ||
           type == NodeType::InlineSource;
}
bool isBlockGroup(NodeType type);
bool isListType(NodeType type);
// Defining nodes survive when all of their content is replaced (the new content goes inside).
bool isDefiningType(NodeType type);
bool hasAttributes(NodeType type);
bool hasAttributes(MarkType type);
// Whether text directly inside a node of this type may carry this mark.
bool allowsMarkType(NodeType parent, MarkType mark);
// Whether a node of this type can sit on its own as a node selection.
bool isSelectableType(NodeType type);

// The full attribute set of a node or mark: defaults overridden by the given values; keys
// the type does not know are dropped.
Attrs nodeAttrs(NodeType type, const Attrs& given = {});
Attrs markAttrs(MarkType type, const Attrs& given = {});

class Fragment;

// How far ContentMatch::fillBefore fills: until the content fits, or also to a valid end.
enum class FillTo { Fit, ValidEnd };

// A position in a node type's content rule, as a tiny state machine over child types.
class ContentMatch {
public:
    static ContentMatch start(NodeType parent);

    std::optional<ContentMatch> matchType(NodeType type) const;
    std::optional<ContentMatch> matchFragment(const Fragment& fragment, int start = 0,
                                              int end = -1) const;
    bool validEnd() const;
    // The child types this state accepts, in schema order, with the state after each.
    std::vector<std::pair<NodeType, ContentMatch>> edges() const;
    // The first creatable type accepted here (the block to create by default).
    std::optional<NodeType> defaultType() const;
    // Nodes to insert so that `after` (from startIndex) fits here, and with
    // FillTo::ValidEnd so that the content also ends validly. No value when nothing fits.
    std::optional<Fragment> fillBefore(const Fragment& after, FillTo fillTo = FillTo::Fit,
                                       int startIndex = 0) const;
    // The wrapper types needed to place a node of `target` here (empty when it fits as is).
    std::optional<std::vector<NodeType>> findWrapping(NodeType target) const;
    // Whether two rules accept a child type in common (so their contents can be joined).
    bool compatible(const ContentMatch& other) const;

    bool operator==(const ContentMatch&) const = default;

private:
    enum class Rule { Empty, Inline, PlainText, Blocks, Items, ParagraphThenBlocks };
    ContentMatch(Rule rule, int state) : m_rule(rule), m_state(state) {}
    Rule m_rule;
    int m_state;
};

bool compatibleContent(NodeType a, NodeType b);

} // namespace zorel::editor
