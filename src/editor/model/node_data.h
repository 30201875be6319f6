#pragma once

// The data a node points to, laid out here so that the node's accessors, which every walk
// over a document calls for each node, are inlined. Only node.h includes this (at its end),
// and only node.cpp makes or changes such data.

namespace zorel::editor::detail {

// A mark set shared by the nodes that carry it: most of a document's text carries one of a
// handful of sets.
struct SharedMarks : SharedCount {
    explicit SharedMarks(MarkSet set) : set(std::move(set)) {}
    MarkSet set;
};

// A node's data: a text node holds its text, a leaf its attributes, any other node its
// attributes and content.
struct NodeData : SharedCount {
    NodeData(NodeType type, const SharedMarks* marks) : type(type), marks(marks) {}
    ~NodeData();
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;

    NodeType type;
    const SharedMarks* marks; // none for no marks
};

struct TextData : NodeData {
    TextData(QString text, const SharedMarks* marks)
        : NodeData(NodeType::Text, marks), text(std::move(text)) {}
    QString text;
};

struct LeafData : NodeData {
    LeafData(NodeType type, Attrs attrs, const SharedMarks* marks)
        : NodeData(type, marks), attrs(std::move(attrs)) {}
    Attrs attrs;
};

struct BranchData : LeafData {
    BranchData(NodeType type, Attrs attrs, Fragment content, const SharedMarks* marks)
        : LeafData(type, std::move(attrs), marks), content(std::move(content)) {}
    Fragment content;
};

// What a node without them answers.
extern const Fragment noContent;
extern const QString noText;
extern const Attrs noAttrs;
extern const MarkSet noMarks;

inline const NodeData& nodeData(const SharedCount* data) {
    return *static_cast<const NodeData*>(data);
}

} // namespace zorel::editor::detail

namespace zorel::editor {

inline NodeType Node::type() const {
    return detail::nodeData(m_data).type;
}

inline const Attrs& Node::attrs() const {
    const detail::NodeData& data = detail::nodeData(m_data);
    return data.type == NodeType::Text ? detail::noAttrs
                                       : static_cast<const detail::LeafData&>(data).attrs;
}

inline const Fragment& Node::content() const {
    const detail::NodeData& data = detail::nodeData(m_data);
    return isLeafType(data.type) ? detail::noContent
                                 : static_cast<const detail::BranchData&>(data).content;
}

inline const MarkSet& Node::marks() const {
    const detail::SharedMarks* marks = detail::nodeData(m_data).marks;
    return marks ? marks->set : detail::noMarks;
}

inline const QString& Node::textValue() const {
    const detail::NodeData& data = detail::nodeData(m_data);
    return data.type == NodeType::Text ? static_cast<const detail::TextData&>(data).text
                                       : detail::noText;
}

inline int Node::nodeSize() const {
    const detail::NodeData& data = detail::nodeData(m_data);
    if (data.type == NodeType::Text)
        return int(static_cast<const detail::TextData&>(data).text.size());
    if (isLeafType(data.type))
        return 1;
    return static_cast<const detail::BranchData&>(data).content.size() + 2;
}

} // namespace zorel::editor
