/*
 * Tracks the inline HTML elements that raw tags open inside each markdown block, and appends to
 * every block that leaves some open one inline HTML node holding their end tags. add must see the
 * raw inline HTML nodes in document order: a change of block turns the previous block's open list
 * into a pending closing. finish then closes the last block and inserts every pending node, so it
 * comes after the last add.
 */
#include "editor/format/detail/inline_html_scope.h"

#include <algorithm>

namespace zorel::editor::format {

namespace {

bool isInline(cmark_node* node) {
    return (cmark_node_get_type(node) & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_INLINE;
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

} // namespace

// Climbs through inline ancestors to the first non-inline one; meeting an image yields null, so
// tags in its alternative text are never tracked.
cmark_node* blockOfInline(cmark_node* node) {
    while (node && isInline(node)) {
        if (cmark_node_get_type(node) == CMARK_NODE_IMAGE)
            return nullptr;
        node = cmark_node_parent(node);
    }
    return node;
}

bool isVoidElement(QByteArrayView name) {
    static const char* const names[] = {"area", "base",  "br",     "col",    "embed",
                                        "hr",   "img",   "input",  "keygen", "link",
                                        "meta", "param", "source", "track",  "wbr"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* candidate) { return name == candidate; });
}

bool isFormattingElement(QByteArrayView name) {
    static const char* const names[] = {"a", "b",     "big",    "code",   "em", "font", "i",
                                        "s", "small", "strike", "strong", "tt", "u"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* candidate) { return name == candidate; });
}

void InlineHtmlScope::add(cmark_node* htmlInline) {
    cmark_node* block = blockOfInline(htmlInline);
    if (!block)
        return;
    if (block != m_block) {
        closeBlock();
        m_block = block;
    }
    // cmark gives each tag, comment or declaration as a node of its own.
    const QByteArrayView tag(cmark_node_get_literal(htmlInline));
    const bool closing = tag.startsWith("</");
    qsizetype pos = closing ? 2 : 1;
    const qsizetype nameStart = pos;
    while (pos < tag.size() && isNameCharacter(tag[pos]))
        ++pos;
    // A comment or declaration such as "<!--" has no name character at nameStart, so it is
    // ignored.
    if (pos == nameStart || !tag.startsWith('<'))
        return;
    // Lowered so that "<B>" and "</b>" match.
    const QByteArray name = tag.sliced(nameStart, pos - nameStart).toByteArray().toLower();
    if (closing) {
        // Closing an element closes those inside it too, but the formatting ones open again
        // after it and still need their end tags.
        const auto open = std::find(m_open.rbegin(), m_open.rend(), name);
        if (open != m_open.rend()) {
            // With open [b, span, i], "</b>" erases b, then drops span as not formatting, leaving
            // [i]; an end tag with nothing open of its name changes nothing.
            const auto inside = m_open.erase(std::next(open).base());
            m_open.erase(
                std::remove_if(inside, m_open.end(),
                               [](const QByteArray& inner) { return !isFormattingElement(inner); }),
                m_open.end());
        }
    } else if (!tag.endsWith("/>") && !isVoidElement(name)) {
        m_open.push_back(name);
    }
}

void InlineHtmlScope::closeBlock() {
    // A block with nothing left open gets no closing node.
    if (!m_block || m_open.empty()) {
        m_open.clear();
        return;
    }
    QByteArray tags;
    // Innermost first: open [b, i] gives "</i></b>".
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        tags += "</" + *it + '>';
    m_closings.push_back({m_block, tags});
    m_open.clear();
}

void InlineHtmlScope::finish(cmark_mem* mem) {
    closeBlock();
    for (const Closing& closing : m_closings) {
        cmark_node* node = cmark_node_new_with_mem(CMARK_NODE_HTML_INLINE, mem);
        cmark_node_set_literal(node, closing.tags.constData());
        // Appended as the block's last child, after all its inline content.
        cmark_node_append_child(closing.block, node);
    }
    m_closings.clear();
}

} // namespace zorel::editor::format
