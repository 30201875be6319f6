#pragma once

#include "editor/model/node.h"

#include <QJsonObject>

#include <optional>

namespace zorel::editor {

// The JSON form of a node: {"type", "attrs" (when the type has attributes), "content"
// (when it has children)}; text nodes carry "text" and, when marked, "marks" in rank order.
QJsonObject nodeToJson(const Node& node);
QJsonObject markToJson(const Mark& mark);
// Reads the JSON form back; no value when it names unknown types or breaks a content rule.
std::optional<Node> nodeFromJson(const QJsonObject& json);

} // namespace zorel::editor
