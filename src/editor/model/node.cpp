#include "editor/model/node.h"

#include "editor/model/resolved_pos.h"
#include "editor/model/slice.h"

#include <QVarLengthArray>

#include <algorithm>

namespace zorel::editor {

struct Node::Data {
    NodeType type;
    Attrs attrs;
    Fragment content;
    MarkSet marks;
    QString text;
    int size;
};

// ---- Fragment ----

namespace {

QString textSlice(const QString& text, int from, int to) {
    return text.mid(from, std::min(int(text.size()), to) - from);
}

constexpr size_t chunkCapacity = 64;

} // namespace

struct Fragment::Storage {
    struct Chunk {
        std::vector<Node> nodes;
    };
    // Most fragments have one chunk: these hold it without an allocation of their own.
    QVarLengthArray<std::shared_ptr<const Chunk>, 1> chunks;
    QVarLengthArray<int, 1> firstIndex; // index of each chunk's first child
    QVarLengthArray<int, 1> firstPos;   // offset of each chunk's first child
    int count = 0;

    size_t chunkOf(int index) const {
        return size_t(std::upper_bound(firstIndex.begin(), firstIndex.end(), index) -
                      firstIndex.begin() - 1);
    }
};

Fragment::Fragment(std::vector<Node> children) {
    if (children.empty())
        return;
    // Adjacent text nodes with the same marks are one run.
    auto needsJoining = [&] {
        for (size_t i = 0; i < children.size(); ++i) {
            const Node& child = children[i];
            if (child.isText() &&
                (child.textValue().isEmpty() ||
                 (i > 0 && children[i - 1].isText() && children[i - 1].marks() == child.marks())))
                return true;
        }
        return false;
    };
    std::vector<Node> joined;
    if (!needsJoining()) {
        joined = std::move(children);
    } else {
        joined.reserve(children.size());
        for (Node& child : children) {
            if (child.isText() && child.textValue().isEmpty())
                continue;
            if (!joined.empty() && child.isText() && joined.back().isText() &&
                joined.back().marks() == child.marks()) {
                joined.back() =
                    joined.back().withText(joined.back().textValue() + child.textValue());
            } else {
                joined.push_back(std::move(child));
            }
        }
    }
    if (joined.empty())
        return;
    auto storage = std::make_shared<Storage>();
    const size_t count = joined.size();
    storage->count = int(count);
    for (size_t start = 0; start < count; start += chunkCapacity) {
        const size_t end = std::min(count, start + chunkCapacity);
        auto chunk = std::make_shared<Storage::Chunk>();
        if (start == 0 && end == count)
            chunk->nodes = std::move(joined); // the common case: one chunk holds them all
        else
            chunk->nodes.assign(std::make_move_iterator(joined.begin() + long(start)),
                                std::make_move_iterator(joined.begin() + long(end)));
        storage->firstIndex.push_back(int(start));
        storage->firstPos.push_back(m_size);
        for (const Node& node : chunk->nodes)
            m_size += node.nodeSize();
        storage->chunks.push_back(std::move(chunk));
    }
    m_storage = std::move(storage);
}

Fragment Fragment::from(const Node& node) {
    return Fragment(std::vector<Node>{node});
}

int Fragment::childCount() const {
    return m_storage ? m_storage->count : 0;
}

const Node& Fragment::child(int index) const {
    const size_t chunk = m_storage->chunkOf(index);
    return m_storage->chunks[chunk]->nodes[size_t(index - m_storage->firstIndex[chunk])];
}

const Node* Fragment::maybeChild(int index) const {
    return index >= 0 && index < childCount() ? &child(index) : nullptr;
}

std::vector<Node> Fragment::toVector() const {
    std::vector<Node> result;
    if (!m_storage)
        return result;
    result.reserve(size_t(m_storage->count));
    for (const auto& chunk : m_storage->chunks)
        result.insert(result.end(), chunk->nodes.begin(), chunk->nodes.end());
    return result;
}

Fragment Fragment::cut(int from, int to) const {
    if (to < 0)
        to = m_size;
    if (from <= 0 && to >= m_size)
        return *this;
    std::vector<Node> result;
    if (to > from) {
        int pos = 0;
        for (const Node& original : *this) {
            if (pos >= to)
                break;
            const int end = pos + original.nodeSize();
            if (end > from) {
                Node child = original;
                if (pos < from || end > to) {
                    if (child.isText())
                        child = child.cut(std::max(0, from - pos),
                                          std::min(int(child.textValue().size()), to - pos));
                    else
                        child = child.cut(std::max(0, from - pos - 1),
                                          std::min(child.content().size(), to - pos - 1));
                }
                result.push_back(child);
            }
            pos = end;
        }
    }
    return Fragment(std::move(result));
}

Fragment Fragment::cutByIndex(int from, int to) const {
    if (from == to)
        return {};
    if (from == 0 && to == childCount())
        return *this;
    std::vector<Node> result;
    result.reserve(size_t(to - from));
    for (int i = from; i < to; ++i)
        result.push_back(child(i));
    return Fragment(std::move(result));
}

Fragment Fragment::append(const Fragment& other) const {
    if (!other.m_size)
        return *this;
    if (!m_size)
        return other;
    std::vector<Node> result = toVector();
    for (const Node& node : other)
        result.push_back(node);
    return Fragment(std::move(result));
}

Fragment Fragment::replaceChild(int index, const Node& node) const {
    if (child(index).sameInstance(node))
        return *this;
    const size_t chunkIndex = m_storage->chunkOf(index);
    const int sizeChange = node.nodeSize() - child(index).nodeSize();
    auto storage = std::make_shared<Storage>(*m_storage);
    auto chunk = std::make_shared<Storage::Chunk>(*m_storage->chunks[chunkIndex]);
    chunk->nodes[size_t(index - storage->firstIndex[chunkIndex])] = node;
    storage->chunks[chunkIndex] = std::move(chunk);
    for (qsizetype i = qsizetype(chunkIndex) + 1; i < storage->firstPos.size(); ++i)
        storage->firstPos[i] += sizeChange;
    Fragment copy;
    copy.m_storage = std::move(storage);
    copy.m_size = m_size + sizeChange;
    return copy;
}

Fragment Fragment::addToStart(const Node& node) const {
    std::vector<Node> result{node};
    for (const Node& child : *this)
        result.push_back(child);
    return Fragment(std::move(result));
}

Fragment Fragment::addToEnd(const Node& node) const {
    std::vector<Node> result = toVector();
    result.push_back(node);
    return Fragment(std::move(result));
}

Fragment::IndexAt Fragment::findIndex(int pos, int round) const {
    if (pos == 0)
        return {0, 0};
    if (pos == m_size)
        return {childCount(), pos};
    if (pos > m_size || pos < 0)
        throw ReplaceError(QStringLiteral("Position %1 outside of fragment").arg(pos));
    // The last chunk starting before the position holds it (or ends exactly at it).
    const auto& firstPos = m_storage->firstPos;
    const size_t chunk =
        size_t(std::lower_bound(firstPos.begin(), firstPos.end(), pos) - firstPos.begin() - 1);
    int curPos = firstPos[chunk];
    for (int i = m_storage->firstIndex[chunk];; ++i) {
        const int end = curPos + child(i).nodeSize();
        if (end >= pos) {
            if (end == pos || round > 0)
                return {i + 1, end};
            return {i, curPos};
        }
        curPos = end;
    }
}

void Fragment::nodesBetween(int from, int to,
                            const std::function<bool(const Node&, int, const Node*, int)>& visit,
                            int nodeStart, const Node* parent) const {
    int pos = 0;
    int i = 0;
    // Children in the chunks before `from` all end at or before it: skip them in one step.
    if (from > 0 && m_storage && m_storage->chunks.size() > 1) {
        const auto& firstPos = m_storage->firstPos;
        const size_t chunk =
            size_t(std::upper_bound(firstPos.begin(), firstPos.end(), from) - firstPos.begin() - 1);
        i = m_storage->firstIndex[chunk];
        pos = firstPos[chunk];
    }
    for (; pos < to && i < childCount(); ++i) {
        const Node& node = child(i);
        const int end = pos + node.nodeSize();
        if (end > from && visit(node, nodeStart + pos, parent, i) && node.content().size()) {
            const int start = pos + 1;
            node.content().nodesBetween(std::max(0, from - start),
                                        std::min(node.content().size(), to - start), visit,
                                        nodeStart + start, &node);
        }
        pos = end;
    }
}

QString Fragment::textBetween(int from, int to, const QString& blockSeparator,
                              const QString& leafText) const {
    QString text;
    bool first = true;
    nodesBetween(
        from, to,
        [&](const Node& node, int pos, const Node*, int) {
            const QString nodeText =
                node.isText()    ? textSlice(node.textValue(), std::max(from, pos) - pos, to - pos)
                : !node.isLeaf() ? QString()
                : node.type() == NodeType::HardBreak ? QStringLiteral("\n")
                : node.type() == NodeType::InlineSource
                    ? node.attrs().value(QLatin1String("text")).toString()
                    : leafText;
            if (node.isBlock() && ((node.isLeaf() && !nodeText.isEmpty()) || node.isTextblock()) &&
                !blockSeparator.isEmpty()) {
                if (first)
                    first = false;
                else
                    text += blockSeparator;
            }
            text += nodeText;
            return true;
        },
        0);
    return text;
}

bool Fragment::operator==(const Fragment& other) const {
    if (m_storage == other.m_storage)
        return true;
    if (m_size != other.m_size || childCount() != other.childCount())
        return false;
    for (int i = 0; i < childCount(); ++i)
        if (!child(i).eq(other.child(i)))
            return false;
    return true;
}

// ---- Node ----

Node Node::create(NodeType type, const Attrs& attrs, const Fragment& content,
                  const MarkSet& marks) {
    const int size = isLeafType(type) ? 1 : content.size() + 2;
    return Node(std::make_shared<const Data>(Data{type, nodeAttrs(type, attrs),
                                                  isLeafType(type) ? Fragment() : content,
                                                  normalizedMarkSet(marks), QString(), size}));
}

Node Node::text(const QString& text, const MarkSet& marks) {
    return Node(std::make_shared<const Data>(Data{
        NodeType::Text, Attrs(), Fragment(), normalizedMarkSet(marks), text, int(text.size())}));
}

std::optional<Node> Node::createAndFill(NodeType type, const Attrs& attrs, const Fragment& content,
                                        const MarkSet& marks) {
    Fragment filled = content;
    if (content.size()) {
        auto before = ContentMatch::start(type).fillBefore(content);
        if (!before)
            return std::nullopt;
        filled = before->append(content);
    }
    auto match = ContentMatch::start(type).matchFragment(filled);
    if (!match)
        return std::nullopt;
    auto after = match->fillBefore(Fragment(), FillTo::ValidEnd);
    if (!after)
        return std::nullopt;
    return create(type, attrs, filled.append(*after), marks);
}

NodeType Node::type() const {
    return m_data->type;
}
const Attrs& Node::attrs() const {
    return m_data->attrs;
}
const Fragment& Node::content() const {
    return m_data->content;
}
const MarkSet& Node::marks() const {
    return m_data->marks;
}
const QString& Node::textValue() const {
    return m_data->text;
}
int Node::nodeSize() const {
    return m_data->size;
}

Node Node::copy(const Fragment& content) const {
    return Node(
        std::make_shared<const Data>(Data{type(), attrs(), isLeaf() ? Fragment() : content, marks(),
                                          textValue(), isLeaf() ? 1 : content.size() + 2}));
}

Node Node::withMarks(const MarkSet& marks) const {
    if (marks == this->marks())
        return *this;
    Data data = *m_data;
    data.marks = marks;
    return Node(std::make_shared<const Data>(std::move(data)));
}

Node Node::withText(const QString& text) const {
    Data data = *m_data;
    data.text = text;
    data.size = int(text.size());
    return Node(std::make_shared<const Data>(std::move(data)));
}

Node Node::cut(int from, int to) const {
    if (isText()) {
        if (to < 0)
            to = int(textValue().size());
        if (from == 0 && to == textValue().size())
            return *this;
        return withText(textValue().mid(from, to - from));
    }
    if (to < 0)
        to = content().size();
    if (from == 0 && to == content().size())
        return *this;
    return copy(content().cut(from, to));
}

bool Node::eq(const Node& other) const {
    if (m_data == other.m_data)
        return true;
    return sameMarkup(other) && textValue() == other.textValue() && content() == other.content();
}

bool Node::sameMarkup(const Node& other) const {
    return hasMarkup(other.type(), other.attrs(), other.marks());
}

bool Node::hasMarkup(NodeType type, const Attrs& attrs, const MarkSet& marks) const {
    return this->type() == type && this->attrs() == nodeAttrs(type, attrs) &&
           this->marks() == marks;
}

QString Node::textContent() const {
    if (isText())
        return textValue();
    return textBetween(0, content().size());
}

QString Node::textBetween(int from, int to, const QString& blockSeparator,
                          const QString& leafText) const {
    return content().textBetween(from, to, blockSeparator, leafText);
}

const Node* Node::nodeAt(int pos) const {
    const Node* node = this;
    for (;;) {
        auto [index, offset] = node->content().findIndex(pos);
        const Node* child = node->maybeChild(index);
        if (!child)
            return nullptr;
        if (offset == pos || child->isText())
            return child;
        pos -= offset + 1;
        node = child;
    }
}

void Node::nodesBetween(int from, int to,
                        const std::function<bool(const Node&, int, const Node*, int)>& visit,
                        int startPos) const {
    content().nodesBetween(from, to, visit, startPos, this);
}

void Node::descendants(const std::function<bool(const Node&, int, const Node*, int)>& visit) const {
    nodesBetween(0, content().size(), visit);
}

ResolvedPos Node::resolve(int pos) const {
    return ResolvedPos::resolve(*this, pos);
}

Slice Node::slice(int from, int to, SliceDepth sliceDepth) const {
    if (to < 0)
        to = content().size();
    if (from == to)
        return Slice();
    const ResolvedPos rFrom = resolve(from);
    const ResolvedPos rTo = resolve(to);
    const int depth = sliceDepth == SliceDepth::Document ? 0 : rFrom.sharedDepth(to);
    const int start = rFrom.start(depth);
    const Node& node = rFrom.node(depth);
    return Slice(node.content().cut(rFrom.pos() - start, rTo.pos() - start), rFrom.depth() - depth,
                 rTo.depth() - depth);
}

Node Node::replace(int from, int to, const Slice& slice) const {
    return replaceInDocument(resolve(from), resolve(to), slice);
}

ContentMatch Node::contentMatchAt(int index) const {
    auto match = ContentMatch::start(type()).matchFragment(content(), 0, index);
    if (!match)
        throw ReplaceError(QStringLiteral("Called contentMatchAt on a node with invalid content"));
    return *match;
}

bool Node::canReplace(int from, int to, const Fragment& replacement, int start, int end) const {
    if (end < 0)
        end = replacement.childCount();
    auto one = contentMatchAt(from).matchFragment(replacement, start, end);
    auto two = one ? one->matchFragment(content(), to) : std::nullopt;
    if (!two || !two->validEnd())
        return false;
    for (int i = start; i < end; ++i)
        for (const Mark& mark : replacement.child(i).marks())
            if (!allowsMarkType(type(), mark.type))
                return false;
    return true;
}

bool Node::canReplaceWith(int from, int to, NodeType type, const MarkSet& marks) const {
    for (const Mark& mark : marks)
        if (!allowsMarkType(this->type(), mark.type))
            return false;
    auto start = contentMatchAt(from).matchType(type);
    auto end = start ? start->matchFragment(content(), to) : std::nullopt;
    return end && end->validEnd();
}

bool Node::canAppend(const Node& other) const {
    if (other.content().size())
        return canReplace(childCount(), childCount(), other.content());
    return compatibleContent(type(), other.type());
}

bool Node::validContent(NodeType type, const Fragment& content) {
    auto match = ContentMatch::start(type).matchFragment(content);
    if (!match || !match->validEnd())
        return false;
    for (const Node& child : content)
        for (const Mark& mark : child.marks())
            if (!allowsMarkType(type, mark.type))
                return false;
    return true;
}

} // namespace zorel::editor
