#include "editor/model/schema.h"

#include "editor/model/node.h"

#include <QJsonValue>

#include <algorithm>
#include <array>
#include <functional>

namespace zorel::editor {

namespace {

constexpr std::array<const char*, nodeTypeCount> nodeNames = {
    "paragraph", "blockquote", "bulletList",     "codeBlock",   "doc",
    "hardBreak", "heading",    "horizontalRule", "listItem",    "orderedList",
    "text",      "image",      "sourceBlock",    "inlineSource"};
constexpr std::array<const char*, markTypeCount> markNames = {
    "link", "textStyle", "bold", "code", "italic", "strike", "underline"};

constexpr std::array<NodeType, 9> blockTypes = {
    NodeType::Paragraph,   NodeType::Blockquote, NodeType::BulletList,
    NodeType::CodeBlock,   NodeType::Heading,    NodeType::HorizontalRule,
    NodeType::OrderedList, NodeType::Image,      NodeType::SourceBlock};

} // namespace

QString nodeTypeName(NodeType type) {
    return QLatin1String(nodeNames[size_t(type)]);
}
QString markTypeName(MarkType type) {
    return QLatin1String(markNames[size_t(type)]);
}

std::optional<NodeType> nodeTypeFromName(const QString& name) {
    for (int i = 0; i < nodeTypeCount; ++i)
        if (name == QLatin1String(nodeNames[size_t(i)]))
            return NodeType(i);
    return std::nullopt;
}

std::optional<MarkType> markTypeFromName(const QString& name) {
    for (int i = 0; i < markTypeCount; ++i)
        if (name == QLatin1String(markNames[size_t(i)]))
            return MarkType(i);
    return std::nullopt;
}

bool isInlineType(NodeType type) {
    return type == NodeType::Text || type == NodeType::HardBreak || type == NodeType::InlineSource;
}

bool isTextblockType(NodeType type) {
    return type == NodeType::Paragraph || type == NodeType::Heading || isPlainTextBlockType(type);
}

bool isPlainTextBlockType(NodeType type) {
    return type == NodeType::CodeBlock || type == NodeType::SourceBlock;
}

bool isBlockGroup(NodeType type) {
    return std::find(blockTypes.begin(), blockTypes.end(), type) != blockTypes.end();
}

bool isListType(NodeType type) {
    return type == NodeType::BulletList || type == NodeType::OrderedList;
}

bool isDefiningType(NodeType type) {
    return type == NodeType::Blockquote || isPlainTextBlockType(type) ||
           type == NodeType::Heading || type == NodeType::ListItem;
}

bool isSelectableType(NodeType type) {
    return type != NodeType::Text && type != NodeType::HardBreak;
}

bool allowsMarkType(NodeType parent, MarkType) {
    return parent == NodeType::Paragraph || parent == NodeType::Heading;
}

namespace {

// Whether the given set names every attribute of the defaults, and no other.
bool namesEvery(const Attrs& defaults, const Attrs& given) {
    if (given.size() != defaults.size())
        return false;
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (!given.contains(it.key()))
            return false;
    return true;
}

// The defaults with each attribute that `given` names replaced; unknown names are dropped.
Attrs withGiven(Attrs defaults, const Attrs& given) {
    // A value given for every attribute makes the set as given: it is shared, not rebuilt.
    if (namesEvery(defaults, given))
        return given;
    for (auto it = given.begin(); it != given.end(); ++it)
        if (defaults.contains(it.key()))
            defaults.insert(it.key(), it.value());
    return defaults;
}

} // namespace

// The defaults are built once: a node or mark without attributes of its own then shares
// them instead of building a new object each time.
Attrs nodeAttrs(NodeType type, const Attrs& given) {
    static const Attrs bulletList{{"tight", true}};
    // `meta`: the rest of a fence's info string after the language, kept for other tools.
    static const Attrs codeBlock{{"language", QJsonValue::Null}, {"meta", QJsonValue::Null}};
    static const Attrs heading{{"level", 1}};
    static const Attrs orderedList{{"start", 1}, {"type", QJsonValue::Null}, {"tight", true}};
    static const Attrs image{{"src", QJsonValue::Null},
                             {"alt", QJsonValue::Null},
                             {"title", QJsonValue::Null},
                             {"width", QJsonValue::Null},
                             {"height", QJsonValue::Null}};
    static const Attrs sourceBlock{{"kind", "html"}};
    static const Attrs inlineSource{{"text", ""}};
    switch (type) {
    case NodeType::BulletList:
        return withGiven(bulletList, given);
    case NodeType::CodeBlock:
        return withGiven(codeBlock, given);
    case NodeType::Heading:
        return withGiven(heading, given);
    case NodeType::OrderedList:
        return withGiven(orderedList, given);
    case NodeType::Image:
        return withGiven(image, given);
    case NodeType::SourceBlock:
        return withGiven(sourceBlock, given);
    case NodeType::InlineSource:
        return withGiven(inlineSource, given);
    default:
        return {};
    }
}

Attrs markAttrs(MarkType type, const Attrs& given) {
    static const Attrs link{{"href", QJsonValue::Null},
                            {"target", "_blank"},
                            {"rel", "noopener noreferrer nofollow"},
                            {"class", QJsonValue::Null},
                            {"title", QJsonValue::Null}};
    static const Attrs textStyle{{"color", QJsonValue::Null}, {"fontSize", QJsonValue::Null}};
    switch (type) {
    case MarkType::Link:
        return withGiven(link, given);
    case MarkType::TextStyle:
        return withGiven(textStyle, given);
    default:
        return {};
    }
}

bool hasAttributes(NodeType type) {
    return !nodeAttrs(type).isEmpty();
}
bool hasAttributes(MarkType type) {
    return !markAttrs(type).isEmpty();
}

// ---- ContentMatch ----

ContentMatch ContentMatch::start(NodeType parent) {
    switch (parent) {
    case NodeType::Doc:
    case NodeType::Blockquote:
        return ContentMatch(Rule::Blocks, 0);
    case NodeType::Paragraph:
    case NodeType::Heading:
        return ContentMatch(Rule::Inline, 0);
    case NodeType::CodeBlock:
    case NodeType::SourceBlock:
        return ContentMatch(Rule::PlainText, 0);
    case NodeType::BulletList:
    case NodeType::OrderedList:
        return ContentMatch(Rule::Items, 0);
    case NodeType::ListItem:
        return ContentMatch(Rule::ParagraphThenBlocks, 0);
    default:
        return ContentMatch(Rule::Empty, 0);
    }
}

std::vector<std::pair<NodeType, ContentMatch>> ContentMatch::edges() const {
    std::vector<std::pair<NodeType, ContentMatch>> result;
    switch (m_rule) {
    case Rule::Empty:
        break;
    case Rule::Inline:
        result = {
            {NodeType::HardBreak, *this}, {NodeType::Text, *this}, {NodeType::InlineSource, *this}};
        break;
    case Rule::PlainText:
        result = {{NodeType::Text, *this}};
        break;
    case Rule::Blocks:
        for (NodeType type : blockTypes)
            result.push_back({type, ContentMatch(m_rule, 1)});
        break;
    case Rule::Items:
        result = {{NodeType::ListItem, ContentMatch(m_rule, 1)}};
        break;
    case Rule::ParagraphThenBlocks:
        if (m_state == 0)
            result = {{NodeType::Paragraph, ContentMatch(m_rule, 1)}};
        else
            for (NodeType type : blockTypes)
                result.push_back({type, ContentMatch(m_rule, 1)});
        break;
    }
    return result;
}

std::optional<ContentMatch> ContentMatch::matchType(NodeType type) const {
    // Written out rather than searched in edges(): this runs for every child on every change.
    const ContentMatch after(m_rule, 1);
    switch (m_rule) {
    case Rule::Empty:
        return std::nullopt;
    case Rule::Inline:
        return isInlineType(type) ? std::optional(*this) : std::nullopt;
    case Rule::PlainText:
        return type == NodeType::Text ? std::optional(*this) : std::nullopt;
    case Rule::Blocks:
        return isBlockGroup(type) ? std::optional(after) : std::nullopt;
    case Rule::Items:
        return type == NodeType::ListItem ? std::optional(after) : std::nullopt;
    case Rule::ParagraphThenBlocks:
        if (m_state == 0)
            return type == NodeType::Paragraph ? std::optional(after) : std::nullopt;
        return isBlockGroup(type) ? std::optional(after) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<ContentMatch> ContentMatch::matchFragment(const Fragment& fragment, int start,
                                                        int end) const {
    if (end < 0)
        end = fragment.childCount();
    std::optional<ContentMatch> current = *this;
    for (int i = start; current && i < end; ++i)
        current = current->matchType(fragment.child(i).type());
    return current;
}

bool ContentMatch::validEnd() const {
    switch (m_rule) {
    case Rule::Blocks:
    case Rule::Items:
    case Rule::ParagraphThenBlocks:
        return m_state == 1;
    default:
        return true;
    }
}

std::optional<NodeType> ContentMatch::defaultType() const {
    for (const auto& [type, next] : edges())
        if (type != NodeType::Text)
            return type;
    return std::nullopt;
}

std::optional<Fragment> ContentMatch::fillBefore(const Fragment& after, FillTo fillTo,
                                                 int startIndex) const {
    std::vector<ContentMatch> seen{*this};
    std::function<std::optional<Fragment>(const ContentMatch&, std::vector<NodeType>&)> search =
        [&](const ContentMatch& match, std::vector<NodeType>& types) -> std::optional<Fragment> {
        auto finished = match.matchFragment(after, startIndex);
        if (finished && (fillTo == FillTo::Fit || finished->validEnd())) {
            std::vector<Node> nodes;
            for (NodeType type : types)
                nodes.push_back(*Node::createAndFill(type));
            return Fragment(std::move(nodes));
        }
        for (const auto& [type, next] : match.edges()) {
            if (type == NodeType::Text || std::find(seen.begin(), seen.end(), next) != seen.end())
                continue;
            seen.push_back(next);
            types.push_back(type);
            if (auto found = search(next, types))
                return found;
            types.pop_back();
        }
        return std::nullopt;
    };
    std::vector<NodeType> types;
    return search(*this, types);
}

std::optional<std::vector<NodeType>> ContentMatch::findWrapping(NodeType target) const {
    struct Step {
        ContentMatch match;
        std::optional<NodeType> type;
        int via;
    };
    std::vector<Step> steps{{*this, std::nullopt, -1}};
    std::vector<NodeType> seen;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step current = steps[i];
        if (current.match.matchType(target)) {
            std::vector<NodeType> result;
            for (int s = int(i); steps[size_t(s)].type; s = steps[size_t(s)].via)
                result.insert(result.begin(), *steps[size_t(s)].type);
            return result;
        }
        for (const auto& [type, next] : current.match.edges()) {
            if (isLeafType(type) || std::find(seen.begin(), seen.end(), type) != seen.end() ||
                (current.type && !next.validEnd()))
                continue;
            steps.push_back({ContentMatch::start(type), type, int(i)});
            seen.push_back(type);
        }
    }
    return std::nullopt;
}

bool ContentMatch::compatible(const ContentMatch& other) const {
    for (const auto& [a, na] : edges())
        for (const auto& [b, nb] : other.edges())
            if (a == b)
                return true;
    return false;
}

bool compatibleContent(NodeType a, NodeType b) {
    return a == b || ContentMatch::start(a).compatible(ContentMatch::start(b));
}

} // namespace zorel::editor
