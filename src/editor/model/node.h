#pragma once

#include "editor/model/mark.h"
#include "editor/model/schema.h"
#include "editor/model/shared_count.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zorel::editor {

class Node;
class ResolvedPos;
class Slice;

// How deep Node::slice opens the slice: as deep as its two ends share, or up to the document.
enum class SliceDepth { Shared, Document };

// An immutable sequence of child nodes. Copies share the children, and a changed fragment
// shares every unchanged child with the original. The children are held in chunks, so that
// replacing one child of a long document copies one chunk and the chunk list, not every
// child pointer: a typed character costs memory in proportion to the change.
class Fragment {
public:
    constexpr Fragment() = default;
    Fragment(const Fragment& other) noexcept : m_storage(other.m_storage), m_size(other.m_size) {
        if (m_storage)
            m_storage->retain();
    }
    Fragment(Fragment&& other) noexcept
        : m_storage(std::exchange(other.m_storage, nullptr)),
          m_size(std::exchange(other.m_size, 0)) {}
    Fragment& operator=(const Fragment& other) noexcept {
        Fragment(other).swap(*this);
        return *this;
    }
    Fragment& operator=(Fragment&& other) noexcept {
        Fragment(std::move(other)).swap(*this);
        return *this;
    }
    ~Fragment() {
        if (m_storage && m_storage->release())
            destroy(m_storage);
    }
    void swap(Fragment& other) noexcept {
        std::swap(m_storage, other.m_storage);
        std::swap(m_size, other.m_size);
    }

    explicit Fragment(std::vector<Node> children);
    static Fragment from(const Node& node);

    int size() const { return m_size; }
    int childCount() const;
    const Node& child(int index) const;
    const Node* maybeChild(int index) const;
    const Node& firstChild() const { return child(0); }
    const Node& lastChild() const { return child(childCount() - 1); }
    std::vector<Node> toVector() const;

    class Iterator {
    public:
        Iterator(const Fragment* fragment, int index) : m_fragment(fragment), m_index(index) {}
        const Node& operator*() const { return m_fragment->child(m_index); }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        const Fragment* m_fragment;
        int m_index;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, childCount()); }

    Fragment cut(int from, int to = -1) const;
    Fragment cutByIndex(int from, int to) const;
    Fragment append(const Fragment& other) const;
    Fragment replaceChild(int index, const Node& node) const;
    Fragment addToStart(const Node& node) const;
    Fragment addToEnd(const Node& node) const;

    // The child index at a position, and the offset where that child starts. With round > 0
    // a position on a boundary belongs to the child after it.
    struct IndexAt {
        int index;
        int offset;
    };
    IndexAt findIndex(int pos, int round = -1) const;

    void nodesBetween(int from, int to,
                      const std::function<bool(const Node&, int, const Node*, int)>& visit,
                      int nodeStart = 0, const Node* parent = nullptr) const;
    QString textBetween(int from, int to, const QString& blockSeparator = {},
                        const QString& leafText = {}) const;

    bool operator==(const Fragment& other) const;

private:
    static void destroy(const detail::SharedCount* storage) noexcept;
    // The children, in one array or in chunks of them (node.cpp); none when empty.
    const detail::SharedCount* m_storage = nullptr;
    int m_size = 0;
};

// An immutable document node. Copying a Node copies one pointer.
class Node {
public:
    static Node create(NodeType type, const Attrs& attrs = {}, const Fragment& content = {},
                       const MarkSet& marks = {});
    static Node text(const QString& text, const MarkSet& marks = {});
    // A node of the type with the content its rule needs added (a list gets an item holding
    // a paragraph); no value when the content cannot be completed.
    static std::optional<Node> createAndFill(NodeType type, const Attrs& attrs = {},
                                             const Fragment& content = {},
                                             const MarkSet& marks = {});

    NodeType type() const;
    const Attrs& attrs() const;
    const Fragment& content() const;
    const MarkSet& marks() const;
    const QString& textValue() const;

    int nodeSize() const;
    int childCount() const { return content().childCount(); }
    const Node& child(int index) const { return content().child(index); }
    const Node* maybeChild(int index) const { return content().maybeChild(index); }
    const Node& firstChild() const { return content().firstChild(); }
    const Node& lastChild() const { return content().lastChild(); }

    bool isText() const { return type() == NodeType::Text; }
    bool isInline() const { return isInlineType(type()); }
    bool isBlock() const { return !isInline(); }
    bool isTextblock() const { return isTextblockType(type()); }
    bool inlineContent() const { return isTextblock(); }
    bool isLeaf() const { return isLeafType(type()); }
    bool isAtom() const { return isLeaf(); }

    Node copy(const Fragment& content) const;
    Node withMarks(const MarkSet& marks) const;
    Node withText(const QString& text) const;
    Node cut(int from, int to = -1) const;

    bool eq(const Node& other) const;
    bool sameMarkup(const Node& other) const;
    bool hasMarkup(NodeType type, const Attrs& attrs, const MarkSet& marks = {}) const;

    QString textContent() const;
    QString textBetween(int from, int to, const QString& blockSeparator = {},
                        const QString& leafText = {}) const;
    const Node* nodeAt(int pos) const;
    // Visits every node overlapping [from, to) with its position, parent and index; a
    // visitor that returns false skips the node's children.
    void nodesBetween(int from, int to,
                      const std::function<bool(const Node&, int, const Node*, int)>& visit,
                      int startPos = 0) const;
    void descendants(const std::function<bool(const Node&, int, const Node*, int)>& visit) const;

    ResolvedPos resolve(int pos) const;
    Slice slice(int from, int to = -1, SliceDepth depth = SliceDepth::Shared) const;
    // Replaces [from, to) with the slice; throws ReplaceError when the result breaks a
    // content rule.
    Node replace(int from, int to, const Slice& slice) const;

    ContentMatch contentMatchAt(int index) const;
    bool canReplace(int from, int to, const Fragment& replacement = {}, int start = 0,
                    int end = -1) const;
    bool canReplaceWith(int from, int to, NodeType type, const MarkSet& marks = {}) const;
    bool canAppend(const Node& other) const;
    // Whether the content matches the type's rule and every child's marks are allowed.
    static bool validContent(NodeType type, const Fragment& content);

    bool operator==(const Node& other) const { return eq(other); }
    bool sameInstance(const Node& other) const { return m_data == other.m_data; }

    Node(const Node& other) noexcept : m_data(other.m_data) {
        if (m_data)
            m_data->retain();
    }
    Node(Node&& other) noexcept : m_data(std::exchange(other.m_data, nullptr)) {}
    Node& operator=(const Node& other) noexcept {
        Node(other).swap(*this);
        return *this;
    }
    Node& operator=(Node&& other) noexcept {
        Node(std::move(other)).swap(*this);
        return *this;
    }
    ~Node() {
        if (m_data && m_data->release())
            destroy(m_data);
    }
    void swap(Node& other) noexcept { std::swap(m_data, other.m_data); }

private:
    explicit Node(const detail::SharedCount* data) : m_data(data) {}
    static Node make(NodeType type, Attrs attrs, const Fragment& content, MarkSet marks);
    static Node makeText(const QString& text, MarkSet marks);
    static void destroy(const detail::SharedCount* data) noexcept;
    // A text node's, a leaf's or a node with content's data (node.cpp).
    const detail::SharedCount* m_data;
};

struct ReplaceError : std::exception {
    explicit ReplaceError(QString why) : message(std::move(why)) {}
    const char* what() const noexcept override { return "replace error"; }
    QString message;
};

} // namespace zorel::editor

// The accessors of Node, inline.
#include "editor/model/node_data.h" // IWYU pragma: export
