#include "editor/model/resolved_pos.h"

namespace zorel::editor {

ResolvedPos ResolvedPos::resolve(const Node& doc, int pos) {
    if (pos < 0 || pos > doc.content().size())
        throw ReplaceError(QStringLiteral("Position %1 out of range").arg(pos));
    ResolvedPos result;
    result.m_pos = pos;
    int start = 0;
    int parentOffset = pos;
    const Node* node = &doc;
    for (;;) {
        auto [index, offset] = node->content().findIndex(parentOffset);
        const int rem = parentOffset - offset;
        result.m_path.push_back(Level{*node, index, start + offset});
        if (!rem)
            break;
        node = &node->child(index);
        if (node->isText())
            break;
        parentOffset = rem - 1;
        start += offset + 1;
    }
    result.m_parentOffset = parentOffset;
    return result;
}

int ResolvedPos::indexAfter(int depth) const {
    return index(depth) + (depth == this->depth() && !textOffset() ? 0 : 1);
}

int ResolvedPos::start(int depth) const {
    return depth == 0 ? 0 : m_path[size_t(depth - 1)].offset + 1;
}

int ResolvedPos::before(int depth) const {
    if (depth == this->depth() + 1)
        return m_pos;
    return m_path[size_t(depth - 1)].offset;
}

int ResolvedPos::after(int depth) const {
    if (depth == this->depth() + 1)
        return m_pos;
    return m_path[size_t(depth - 1)].offset + node(depth).nodeSize();
}

std::optional<Node> ResolvedPos::nodeAfter() const {
    const Node& parent = this->parent();
    const int index = this->index();
    if (index == parent.childCount())
        return std::nullopt;
    const int offset = textOffset();
    const Node& child = parent.child(index);
    return offset ? child.cut(offset) : child;
}

std::optional<Node> ResolvedPos::nodeBefore() const {
    const int index = this->index();
    const int offset = textOffset();
    if (offset)
        return parent().child(index).cut(0, offset);
    return index == 0 ? std::nullopt : std::optional<Node>(parent().child(index - 1));
}

int ResolvedPos::posAtIndex(int index, int depth) const {
    const Node& node = this->node(depth);
    int pos = start(depth);
    for (int i = 0; i < index; ++i)
        pos += node.child(i).nodeSize();
    return pos;
}

MarkSet ResolvedPos::marks() const {
    const Node& parent = this->parent();
    const int index = this->index();
    if (parent.content().size() == 0)
        return {};
    if (textOffset())
        return parent.child(index).marks();
    // Every mark type is inclusive, so text typed here continues the run before it.
    const Node* main = parent.maybeChild(index - 1);
    if (!main)
        main = parent.maybeChild(index);
    return main ? main->marks() : MarkSet();
}

std::optional<MarkSet> ResolvedPos::marksAcross(const ResolvedPos&) const {
    // Every mark type is inclusive, so the marks of the first deleted run all continue,
    // wherever the deletion ends.
    const Node* after = parent().maybeChild(index());
    if (!after || !after->isInline())
        return std::nullopt;
    return after->marks();
}

int ResolvedPos::sharedDepth(int pos) const {
    for (int depth = this->depth(); depth > 0; --depth)
        if (start(depth) <= pos && end(depth) >= pos)
            return depth;
    return 0;
}

std::optional<NodeRange>
ResolvedPos::blockRange(const ResolvedPos& other,
                        const std::function<bool(const Node&)>& pred) const {
    if (other.pos() < pos())
        return other.blockRange(*this, pred);
    for (int d = depth() - (parent().inlineContent() || pos() == other.pos() ? 1 : 0); d >= 0; --d)
        if (other.pos() <= end(d) && (!pred || pred(node(d))))
            return NodeRange(*this, other, d);
    return std::nullopt;
}

} // namespace zorel::editor
