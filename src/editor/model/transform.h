#pragma once

#include "editor/model/node.h"
#include "editor/model/resolved_pos.h"
#include "editor/model/slice.h"
#include "editor/model/step.h"
#include "editor/model/step_map.h"

#include <optional>
#include <vector>

namespace zorel::editor {

// A node type with attributes, as used for wrappers and for the types of split-off nodes.
struct NodeSpec {
    NodeType type;
    Attrs attrs = {};
};

// A sequence of steps applied to a document, with the documents between them and the
// mapping from the starting document to the current one.
class Transform {
public:
    explicit Transform(Node doc) : m_doc(std::move(doc)) {}
    virtual ~Transform() = default;

    const Node& doc() const { return m_doc; }
    const Node& docBefore() const { return m_docs.empty() ? m_doc : m_docs.front(); }
    const std::vector<StepPtr>& steps() const { return m_steps; }
    const std::vector<Node>& docs() const { return m_docs; }
    const Mapping& mapping() const { return m_mapping; }
    bool docChanged() const { return !m_steps.empty(); }

    // Applies the step; returns false (and changes nothing) when it does not apply.
    bool maybeStep(const StepPtr& step);
    // Applies a step that must apply; a failure here is a fault in the calling code.
    Transform& step(const StepPtr& step);

    // Replaces [from, to) with the slice, opening and closing nodes until it fits.
    Transform& replace(int from, int to, const Slice& slice = {});
    Transform& replaceWith(int from, int to, const Fragment& content);
    Transform& deleteRange(int from, int to) { return replace(from, to); }
    Transform& insert(int pos, const Fragment& content) { return replaceWith(pos, pos, content); }
    // As replace, but widens the range over nodes that the slice's open start would
    // replace, keeping defining nodes (the pasted content goes into them).
    Transform& replaceRange(int from, int to, const Slice& slice);
    Transform& replaceRangeWith(int from, int to, const Node& node);
    // Deletes a range, widening it over the nodes it would leave empty.
    Transform& deleteRangeCovering(int from, int to);

    Transform& lift(const NodeRange& range, int target);
    Transform& wrap(const NodeRange& range, const std::vector<NodeSpec>& wrappers);
    Transform& setBlockType(int from, int to, NodeType type, const Attrs& attrs = {});
    Transform& setNodeMarkup(int pos, std::optional<NodeType> type, const Attrs& attrs,
                             std::optional<MarkSet> marks = std::nullopt);
    Transform& setNodeAttribute(int pos, const QString& key, const QJsonValue& value);
    Transform& split(int pos, int depth = 1,
                     const std::vector<std::optional<NodeSpec>>& typesAfter = {});
    Transform& join(int pos, int depth = 1);
    // Removes content and marks that a node retyped to `parentType` could not hold.
    Transform& clearIncompatible(int pos, NodeType parentType);

    Transform& addMark(int from, int to, const Mark& mark);
    // Removes the given mark (or every mark of the type) from inline content in the range.
    Transform& removeMark(int from, int to, const Mark& mark);
    Transform& removeMarkType(int from, int to, MarkType type);

protected:
    virtual void addStep(const StepPtr& step, const Node& doc);

private:
    void lineFeedsToHardBreaks(int blockPos);

    Node m_doc;
    std::vector<StepPtr> m_steps;
    std::vector<Node> m_docs;
    Mapping m_mapping;
};

// A step that replaces [from, to) with the slice so that the result fits the content
// rules; none when nothing changes or no fit exists.
StepPtr replaceStep(const Node& doc, int from, int to, const Slice& slice);

// Structure queries used to decide whether a transform applies.
std::optional<int> liftTarget(const NodeRange& range);
std::optional<std::vector<NodeSpec>> findWrapping(const NodeRange& range, NodeType type,
                                                  const Attrs& attrs = {});
bool canSplit(const Node& doc, int pos, int depth = 1,
              const std::vector<std::optional<NodeSpec>>& typesAfter = {});
bool canJoin(const Node& doc, int pos);
std::optional<int> joinPoint(const Node& doc, int pos, int dir = -1);
std::optional<int> insertPoint(const Node& doc, int pos, NodeType type);

} // namespace zorel::editor
