/*
 * Converts document nodes and their marks to and from Qt JSON objects. nodeToJson writes a node
 * recursively and adds "attrs", "text", "content" and "marks" only when the node has them.
 * nodeFromJson reads the same shape back: it builds the marks first, then the children
 * depth-first. It gives no value as soon as a type name is unknown, a text node is empty or
 * children break their parent's content rule.
 */
#include "editor/model/json.h"

#include <QJsonArray>

namespace zorel::editor {

QJsonObject markToJson(const Mark& mark) {
    QJsonObject json{{"type", markTypeName(mark.type)}};
    // The key is written only for types that have attributes; on the way back a missing "attrs"
    // reads as an empty object.
    if (hasAttributes(mark.type))
        json.insert("attrs", mark.attrs);
    return json;
}

QJsonObject nodeToJson(const Node& node) {
    QJsonObject json{{"type", nodeTypeName(node.type())}};
    if (hasAttributes(node.type()))
        json.insert("attrs", node.attrs());
    if (node.isText())
        json.insert("text", node.textValue());
    if (node.childCount()) {
        QJsonArray content;
        for (const Node& child : node.content())
            content.append(nodeToJson(child));
        json.insert("content", content);
    }
    if (!node.marks().isEmpty()) {
        QJsonArray marks;
        for (const Mark& mark : node.marks())
            marks.append(markToJson(mark));
        json.insert("marks", marks);
    }
    return json;
}

std::optional<Node> nodeFromJson(const QJsonObject& json) {
    const auto type = nodeTypeFromName(json.value("type").toString());
    if (!type)
        return std::nullopt;
    MarkSet marks;
    for (const QJsonValue& value : json.value("marks").toArray()) {
        const auto markType = markTypeFromName(value.toObject().value("type").toString());
        if (!markType)
            return std::nullopt;
        // Going through addMarkToSet puts marks listed out of order into rank order and drops
        // excluded ones instead of refusing them; a mark without "attrs" gets an empty object.
        marks = addMarkToSet(marks,
                             Mark::create(*markType, value.toObject().value("attrs").toObject()));
    }
    if (*type == NodeType::Text) {
        const QString text = json.value("text").toString();
        // An empty text node is refused, since Fragment drops empty text runs and could not hold
        // it as a child.
        if (text.isEmpty())
            return std::nullopt;
        return Node::text(text, marks);
    }
    std::vector<Node> children;
    for (const QJsonValue& value : json.value("content").toArray()) {
        auto child = nodeFromJson(value.toObject());
        if (!child)
            return std::nullopt;
        children.push_back(*child);
    }
    Fragment content(std::move(children));
    // Checks the children against the type's content expression and its allowed marks before
    // building, so an invalid tree yields no value rather than a node.
    if (!Node::validContent(*type, content))
        return std::nullopt;
    return Node::create(*type, json.value("attrs").toObject(), content, marks);
}

} // namespace zorel::editor
