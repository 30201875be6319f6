/*
 * Implements the reference-counted document tree: Fragment holds a node's children, Node its type,
 * attributes, marks and text or content. Node data and child arrays take memory from NodeBlocks
 * and are freed through destroy hooks when their shared count drops. Mark sets pass through a
 * per-thread cache so that runs with equal marks share one SharedMarks. A fragment of more than 64
 * children keeps them in chunks indexed by first child index and first position, so lookups
 * binary-search and replacing a child copies one chunk. Edits return new fragments or nodes.
 */
#include "editor/model/node.h"

#include "editor/model/node_blocks.h"
#include "editor/model/resolved_pos.h"
#include "editor/model/slice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

#include <QHashFunctions>

namespace zorel::editor {

// ---- Shared data ----

namespace {

using detail::SharedMarks;

void releaseMarks(const SharedMarks* marks) {
    // Drops one reference, and the holder of the last one deletes the set; null stands for no
    // marks.
    if (marks && marks->release())
        delete marks;
}

// A hash of the marks in a set, to find a set made again without comparing it with every
// set kept: their types, and where a link goes, which sets of the same types most often
// differ in (hashing every attribute costs about as much as sharing saves). Sets that hash
// alike are compared whole.
size_t hashOf(const MarkSet& set) {
    // Seeding with the size keeps sets of different lengths apart even when their types coincide.
    size_t hash = size_t(set.size());
    for (const Mark& mark : set) {
        hash = qHashMulti(hash, int(mark.type));
        if (mark.type == MarkType::Link)
            hash = qHash(mark.attrs.value(QLatin1StringView("href")).toString(), hash);
    }
    return hash;
}

// The sets given lately on this thread, by the list they share: text read from a note is
// made a run at a time, and runs with the same marks are given the same list. An entry
// keeps its list alive, so that no other list can be found at its address. A note's text
// takes turns among a few dozen sets (each link's address makes one), and every one made
// again instead of shared costs a list and its marks for the rest of the document's life.
class RecentMarks {
public:
    RecentMarks() = default;
    RecentMarks(const RecentMarks&) = delete;
    RecentMarks& operator=(const RecentMarks&) = delete;
    ~RecentMarks() {
        for (const Entry& entry : m_entries)
            releaseMarks(entry.marks);
    }

    // A reference to shared marks holding the set; none for no marks.
    const SharedMarks* share(MarkSet set) {
        // An empty set is shared as null, which releaseMarks accepts.
        if (set.isEmpty())
            return nullptr;
        // The entry last found for a list at this address, if it is still that list's.
        quint8& lastFound = m_byAddress[addressSlot(set.constData())];
        // A matching start address and size are enough, as the entry's reference keeps that list
        // alive at that address.
        if (const Entry& entry = m_entries[lastFound];
            entry.begin == set.constData() && entry.size == set.size()) {
            entry.marks->retain();
            return entry.marks;
        }
        // A set made again (a link's, or marks nested in another order) is shared too, as is
        // a list whose address another took the slot of.
        const size_t hash = hashOf(set);
        // A scan of the 64 entries: comparing hashes first limits whole-set comparisons to likely
        // matches, and empty entries, with null marks, are skipped.
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& entry = m_entries[i];
            if (entry.marks && entry.hash == hash && entry.marks->set == set) {
                lastFound = quint8(i);
                entry.marks->retain();
                return entry.marks;
            }
        }
        // No match: the entry at m_next is replaced in turn, whether or not it was used lately,
        // and loses its reference; nodes still using the old set keep it alive.
        lastFound = quint8(m_next);
        Entry& entry = m_entries[m_next];
        m_next = (m_next + 1) % m_entries.size();
        releaseMarks(entry.marks);
        // Records the list's address and size for the fast path and its hash for the scan.
        entry = {set.constData(), set.size(), hash, new SharedMarks(std::move(set))};
        entry.marks->retain();
        return entry.marks;
    }

private:
    static size_t addressSlot(const Mark* begin) {
        const auto address = reinterpret_cast<std::uintptr_t>(begin);
        // Mixes two shifts of the address so lists a few bytes apart tend to land in different
        // slots. A slot only caches an entry index, checked at once, so a collision costs a scan,
        // not a wrong answer.
        return (address >> 4 ^ address >> 10) % slotCount;
    }

    struct Entry {
        const Mark* begin = nullptr;
        qsizetype size = 0;
        size_t hash = 0;
        const SharedMarks* marks = nullptr;
    };
    std::array<Entry, 64> m_entries;
    size_t m_next = 0;
    // The runs of a text block share lists, which are found again by address at once.
    static constexpr size_t slotCount = 256;
    // Every slot starts at 0, which the address and size check rejects unless entry 0 really holds
    // that list.
    std::array<quint8, slotCount> m_byAddress{};
};

const SharedMarks* shareMarks(MarkSet set) {
    // thread_local, so the cache needs no locking; its destructor releases the sets it holds when
    // the thread ends.
    thread_local RecentMarks recent;
    return recent.share(std::move(set));
}

template <typename Data, typename... Arguments> const Data* newNodeData(Arguments&&... arguments) {
    // The assertion limits Data to pointer alignment, the most the placement here relies on.
    static_assert(alignof(Data) <= alignof(void*));
    return new (detail::NodeBlocks::allocate(sizeof(Data)))
        Data(std::forward<Arguments>(arguments)...);
}

// Pairs with newNodeData of the same Data type: runs the destructor, then returns the memory to
// NodeBlocks.
template <typename Data> void deleteNodeData(const Data* data) {
    data->~Data();
    detail::NodeBlocks::release(const_cast<Data*>(data));
}

using detail::BranchData;
using detail::LeafData;
using detail::NodeData;
using detail::nodeData;
using detail::TextData;

// ---- Fragment storage ----

constexpr int chunkCapacity = 64;

// The header shared by both storage forms; chunked() tells Fragment::destroy and the lookups which
// derived type the pointer is.
struct ChildStorage : detail::SharedCount {
    int count = 0;
    // Up to chunkCapacity children are held in one array, more in chunks of them.
    bool chunked() const { return count > chunkCapacity; }
};

// Up to chunkCapacity children in one allocation, right after this header. The arrays of a
// document read from a note are made along with its nodes and go with them: they are taken
// from the nodes' blocks.
struct alignas(Node) ChildArray : ChildStorage {
    // The header and `count` node slots come in one allocation; the slots are left unconstructed,
    // so the caller must construct every one before destroy runs.
    static ChildArray* create(int count) {
        void* memory =
            detail::NodeBlocks::allocate(sizeof(ChildArray) + sizeof(Node) * size_t(count));
        auto* array = new (memory) ChildArray;
        array->count = count;
        return array;
    }
    static void destroy(const ChildArray* array) {
        for (int i = 0; i < array->count; ++i)
            array->nodes()[i].~Node();
        array->~ChildArray();
        detail::NodeBlocks::release(const_cast<ChildArray*>(array));
    }
    Node* nodes() { return reinterpret_cast<Node*>(this + 1); }
    const Node* nodes() const { return reinterpret_cast<const Node*>(this + 1); }
};
// The nodes start right after the header, so its size must keep them aligned.
static_assert(sizeof(ChildArray) % alignof(Node) == 0);
// A full chunk must fit in one NodeBlocks allocation.
static_assert(sizeof(ChildArray) + sizeof(Node) * chunkCapacity <=
              detail::NodeBlocks::largestAllocation);

void releaseChunk(const ChildArray* array) {
    if (array->release())
        ChildArray::destroy(array);
}

// More children, in arrays of chunkCapacity, so that replacing one child of a long document
// copies one chunk and the chunk list, not every child.
struct ChildChunks : ChildStorage {
    ChildChunks() = default;
    // Copying shares every chunk by taking a reference, so a copy costs the three vectors, not the
    // children.
    ChildChunks(const ChildChunks& other)
        : ChildStorage(), chunks(other.chunks), firstIndex(other.firstIndex),
          firstPos(other.firstPos) {
        count = other.count;
        for (const ChildArray* chunk : chunks)
            chunk->retain();
    }
    ChildChunks& operator=(const ChildChunks&) = delete;
    ~ChildChunks() {
        for (const ChildArray* chunk : chunks)
            releaseChunk(chunk);
    }

    // The last chunk whose first index is at most `index`. Example: with chunks starting at 0, 64
    // and 128, index 70 finds upper_bound at 128, and one less gives chunk 1.
    size_t chunkOf(int index) const {
        return size_t(std::upper_bound(firstIndex.begin(), firstIndex.end(), index) -
                      firstIndex.begin() - 1);
    }

    std::vector<const ChildArray*> chunks;
    std::vector<int> firstIndex; // index of each chunk's first child
    std::vector<int> firstPos;   // offset of each chunk's first child
};

const ChildStorage* childStorage(const detail::SharedCount* storage) {
    return static_cast<const ChildStorage*>(storage);
}

const ChildArray* childArray(const detail::SharedCount* storage) {
    return static_cast<const ChildArray*>(storage);
}

const ChildChunks* childChunks(const detail::SharedCount* storage) {
    return static_cast<const ChildChunks*>(storage);
}

// A chunk of the children [start, end), moved out of `children`.
ChildArray* moveChildren(std::vector<Node>& children, size_t start, size_t end) {
    // The source nodes are left moved-from; the caller drops the vector afterwards.
    ChildArray* array = ChildArray::create(int(end - start));
    Node* out = array->nodes();
    for (size_t i = start; i < end; ++i)
        new (out++) Node(std::move(children[i]));
    return array;
}

} // namespace

namespace detail {

constinit const Fragment noContent;
constinit const QString noText;
const Attrs noAttrs;
const MarkSet noMarks;

NodeData::~NodeData() {
    // Node data holds one reference to its shared marks.
    releaseMarks(marks);
}

} // namespace detail

void Fragment::destroy(const detail::SharedCount* storage) noexcept {
    // A fragment of more than 64 children owns ChildChunks, whose destructor releases the chunks;
    // a smaller one owns a single ChildArray.
    if (childStorage(storage)->chunked())
        delete childChunks(storage);
    else
        ChildArray::destroy(childArray(storage));
}

// ---- Fragment ----

namespace {

QString textSlice(const QString& text, int from, int to) {
    // Clamps `to` to the text length, as textBetween passes ends reaching past a node's text.
    return text.mid(from, std::min(int(text.size()), to) - from);
}

} // namespace

Fragment::Fragment(std::vector<Node> children) {
    // An empty vector, or one holding only empty text nodes, leaves null storage and size 0.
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
                // Example: text "ab" and "cd" with equal marks become one node "abcd", keeping the
                // marks of the first.
                joined.back() =
                    joined.back().withText(joined.back().textValue() + child.textValue());
            } else {
                joined.push_back(std::move(child));
            }
        }
    }
    if (joined.empty())
        return;
    for (const Node& node : joined)
        m_size += node.nodeSize();
    const size_t count = joined.size();
    // Example: 150 children make chunks starting at indexes 0, 64 and 128, of 64, 64 and 22
    // children, with firstPos the sum of node sizes before each.
    if (count <= size_t(chunkCapacity)) {
        m_storage = moveChildren(joined, 0, count);
        return;
    }
    auto* chunks = new ChildChunks;
    chunks->count = int(count);
    int pos = 0;
    for (size_t start = 0; start < count; start += chunkCapacity) {
        const size_t end = std::min(count, start + chunkCapacity);
        chunks->firstIndex.push_back(int(start));
        chunks->firstPos.push_back(pos);
        for (size_t i = start; i < end; ++i)
            pos += joined[i].nodeSize();
        chunks->chunks.push_back(moveChildren(joined, start, end));
    }
    m_storage = chunks;
}

Fragment Fragment::from(const Node& node) {
    return Fragment(std::vector<Node>{node});
}

int Fragment::childCount() const {
    return m_storage ? childStorage(m_storage)->count : 0;
}

const Node& Fragment::child(int index) const {
    // No bounds check: storage must be non-null and `index` in [0, childCount()).
    if (!childStorage(m_storage)->chunked())
        return childArray(m_storage)->nodes()[index];
    const ChildChunks* chunks = childChunks(m_storage);
    const size_t chunk = chunks->chunkOf(index);
    return chunks->chunks[chunk]->nodes()[index - chunks->firstIndex[chunk]];
}

const Node* Fragment::maybeChild(int index) const {
    return index >= 0 && index < childCount() ? &child(index) : nullptr;
}

std::vector<Node> Fragment::toVector() const {
    std::vector<Node> result;
    if (!m_storage)
        return result;
    const int count = childCount();
    result.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        result.push_back(child(i));
    return result;
}

// A negative `to` means the end. A child partly in range is cut too: text by character offsets,
// other nodes by offsets in their content, one past their opening token.
Fragment Fragment::cut(int from, int to) const {
    if (to < 0)
        to = m_size;
    // A cut covering the whole fragment returns it shared.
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
                // Example: a paragraph at position 0 cut with from 2 keeps its content from offset
                // 1, as its opening token takes position 0.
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
    // Works on child indexes, not positions, and expects from <= to.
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
    // Either side empty returns the other shared; otherwise the constructor rebuilds the list,
    // joining a trailing text node with a leading one of equal marks.
    if (!other.m_size)
        return *this;
    if (!m_size)
        return other;
    std::vector<Node> result = toVector();
    for (const Node& node : other)
        result.push_back(node);
    return Fragment(std::move(result));
}

// The same instance means no change. Otherwise only the storage holding `index` is copied: the
// whole array for up to 64 children, or one chunk plus the chunk list.
Fragment Fragment::replaceChild(int index, const Node& node) const {
    if (child(index).sameInstance(node))
        return *this;
    const int sizeChange = node.nodeSize() - child(index).nodeSize();
    auto copied = [](const ChildArray* array) {
        ChildArray* copy = ChildArray::create(array->count);
        for (int i = 0; i < array->count; ++i)
            new (copy->nodes() + i) Node(array->nodes()[i]);
        return copy;
    };
    Fragment copy;
    copy.m_size = m_size + sizeChange;
    if (!childStorage(m_storage)->chunked()) {
        ChildArray* array = copied(childArray(m_storage));
        array->nodes()[index] = node;
        copy.m_storage = array;
        return copy;
    }
    auto* chunks = new ChildChunks(*childChunks(m_storage));
    const size_t chunkIndex = chunks->chunkOf(index);
    ChildArray* chunk = copied(chunks->chunks[chunkIndex]);
    chunk->nodes()[index - chunks->firstIndex[chunkIndex]] = node;
    // The copied list took a reference to the old chunk; releasing it leaves that chunk to the
    // original fragment.
    releaseChunk(chunks->chunks[chunkIndex]);
    chunks->chunks[chunkIndex] = chunk;
    // firstIndex stays, as the count is unchanged; only later chunks' positions move. Example:
    // replacing a node of size 5 with one of size 8 adds 3 to each later firstPos.
    for (size_t i = chunkIndex + 1; i < chunks->firstPos.size(); ++i)
        chunks->firstPos[i] += sizeChange;
    copy.m_storage = chunks;
    return copy;
}

// Rebuilt through the constructor, so text joining applies to the new first child.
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

// Maps a position to {child index, start of that child}. On a boundary it gives the child starting
// there; inside a child it gives that child, or with round > 0 the next child and its start.
// Positions outside [0, size] throw ReplaceError.
Fragment::IndexAt Fragment::findIndex(int pos, int round) const {
    if (pos == 0)
        return {0, 0};
    if (pos == m_size)
        return {childCount(), pos};
    if (pos > m_size || pos < 0)
        throw ReplaceError(QStringLiteral("Position %1 outside of fragment").arg(pos));
    int curPos = 0;
    int first = 0;
    if (childStorage(m_storage)->chunked()) {
        // The last chunk starting before the position holds it (or ends exactly at it).
        const ChildChunks* chunks = childChunks(m_storage);
        const auto& firstPos = chunks->firstPos;
        // pos is above 0 here and firstPos[0] is 0, so the result is never before the first chunk:
        // it is the last chunk starting before pos.
        const size_t chunk =
            size_t(std::lower_bound(firstPos.begin(), firstPos.end(), pos) - firstPos.begin() - 1);
        curPos = firstPos[chunk];
        first = chunks->firstIndex[chunk];
    }
    // No bound is needed: pos < m_size ensures some child ends at or after it.
    for (int i = first;; ++i) {
        const int end = curPos + child(i).nodeSize();
        if (end >= pos) {
            if (end == pos || round > 0)
                return {i + 1, end};
            return {i, curPos};
        }
        curPos = end;
    }
}

// Calls visit on each node overlapping (from, to), in document order, with its position offset by
// nodeStart, its parent and its index. A false return skips that node's descendants. Children are
// entered with from and to shifted past the opening token.
void Fragment::nodesBetween(int from, int to,
                            const std::function<bool(const Node&, int, const Node*, int)>& visit,
                            int nodeStart, const Node* parent) const {
    int pos = 0;
    int i = 0;
    // Children in the chunks before `from` all end at or before it: skip them in one step.
    if (from > 0 && m_storage && childStorage(m_storage)->chunked()) {
        const ChildChunks* chunks = childChunks(m_storage);
        const auto& firstPos = chunks->firstPos;
        // The last chunk starting at or before `from`; children of earlier chunks end at or before
        // it.
        const size_t chunk =
            size_t(std::upper_bound(firstPos.begin(), firstPos.end(), from) - firstPos.begin() - 1);
        i = chunks->firstIndex[chunk];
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
    // The same storage, both null included, is equal at once; otherwise the children are compared
    // deeply with eq.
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

Node Node::make(NodeType type, Attrs attrs, const Fragment& content, MarkSet marks) {
    // Both make and makeText take their marks through the per-thread cache, so equal sets share
    // one SharedMarks.
    const SharedMarks* shared = shareMarks(std::move(marks));
    if (type == NodeType::Text) // a text node made as a node has no text
        return Node(newNodeData<TextData>(QString(), shared));
    if (isLeafType(type))
        return Node(newNodeData<LeafData>(type, std::move(attrs), shared));
    return Node(newNodeData<BranchData>(type, std::move(attrs), content, shared));
}

Node Node::makeText(const QString& text, MarkSet marks) {
    return Node(newNodeData<TextData>(text, shareMarks(std::move(marks))));
}

void Node::destroy(const detail::SharedCount* data) noexcept {
    // Picks the data type from the node type, matching how make allocated it.
    const NodeData& node = nodeData(data);
    if (node.type == NodeType::Text)
        deleteNodeData(static_cast<const TextData*>(&node));
    else if (isLeafType(node.type))
        deleteNodeData(static_cast<const LeafData*>(&node));
    else
        deleteNodeData(static_cast<const BranchData*>(&node));
}

// Passes attributes through nodeAttrs and marks through normalizedMarkSet; make takes them as
// given.
Node Node::create(NodeType type, const Attrs& attrs, const Fragment& content,
                  const MarkSet& marks) {
    return make(type, nodeAttrs(type, attrs), content, normalizedMarkSet(marks));
}

Node Node::text(const QString& text, const MarkSet& marks) {
    return makeText(text, normalizedMarkSet(marks));
}

// Adds whatever must come before the given content, then whatever makes the end valid; no value
// when either cannot be found.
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

Node Node::copy(const Fragment& content) const {
    if (isLeaf())
        return *this; // a leaf has no content to replace
    return make(type(), attrs(), content, marks());
}

Node Node::withMarks(const MarkSet& marks) const {
    // Equal marks return this node shared; other marks are used as given, without normalization.
    if (marks == this->marks())
        return *this;
    if (isText())
        return makeText(textValue(), marks);
    return make(type(), attrs(), content(), marks);
}

Node Node::withText(const QString& text) const {
    if (!isText())
        return *this; // only text nodes hold text
    return makeText(text, marks());
}

// Text nodes are cut by character offsets; others by positions in their content, keeping the
// node's type, attributes and marks.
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
    // The same data is equal at once; otherwise markup, text and content are compared, the content
    // recursively.
    if (m_data == other.m_data)
        return true;
    return sameMarkup(other) && textValue() == other.textValue() && content() == other.content();
}

bool Node::sameMarkup(const Node& other) const {
    return hasMarkup(other.type(), other.attrs(), other.marks());
}

bool Node::hasMarkup(NodeType type, const Attrs& attrs, const MarkSet& marks) const {
    // The given attributes pass through nodeAttrs, as in create, before they are compared.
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

// Goes down one level per iteration: a node starting exactly at pos, or a text node containing it,
// is returned, and past the last child gives null.
const Node* Node::nodeAt(int pos) const {
    const Node* node = this;
    for (;;) {
        auto [index, offset] = node->content().findIndex(pos);
        const Node* child = node->maybeChild(index);
        if (!child)
            return nullptr;
        if (offset == pos || child->isText())
            return child;
        // Steps past the child's opening token into the positions of its content.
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

// Slices from the depth both ends share, or from the top for SliceDepth::Document; the open depths
// record how much deeper each end sits.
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

// Throws ReplaceError when the first `index` children already fail the type's content expression.
ContentMatch Node::contentMatchAt(int index) const {
    auto match = ContentMatch::start(type()).matchFragment(content(), 0, index);
    if (!match)
        throw ReplaceError(QStringLiteral("Called contentMatchAt on a node with invalid content"));
    return *match;
}

// `from` and `to` are child indexes. The content before `from`, the replacement's children [start,
// end) and the content from `to` on must match in turn and end validly, and every mark on those
// children must be allowed here.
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

// The same check for one node of `type` carrying `marks` in place of children [from, to).
bool Node::canReplaceWith(int from, int to, NodeType type, const MarkSet& marks) const {
    for (const Mark& mark : marks)
        if (!allowsMarkType(this->type(), mark.type))
            return false;
    auto start = contentMatchAt(from).matchType(type);
    auto end = start ? start->matchFragment(content(), to) : std::nullopt;
    return end && end->validEnd();
}

bool Node::canAppend(const Node& other) const {
    // A node with content asks whether its children may follow this node's; an empty one only
    // whether the two types' content is compatible.
    if (other.content().size())
        return canReplace(childCount(), childCount(), other.content());
    return compatibleContent(type(), other.type());
}

// Checks the content expression and that each direct child's marks are allowed in `type`; deeper
// descendants are not checked here.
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
