/*
 * Copies the body of a gumbo parse into HtmlTree's flat arrays. htmlTreeFromGumbo always puts a
 * body node at index 0, then GumboCopier walks gumbo's children depth first with an explicit
 * stack. Nodes are appended in document order and linked through firstChild and nextSibling. Each
 * element's attributes form one contiguous range of the attribute array, and text nodes point into
 * one shared string.
 */
#include "editor/format/detail/html_tree.h"

#include <cstring>

namespace zorel::editor::format {

const HtmlTree::Attribute* HtmlTree::attribute(const Node& element, const char* name) const {
    // A linear scan over the element's own range. The first exact match wins, and a text node,
    // with no attributes, gives null.
    for (int i = element.firstAttribute; i < element.firstAttribute + element.attributeCount; ++i)
        if (attributes[size_t(i)].name == name)
            return &attributes[size_t(i)];
    return nullptr;
}

namespace {

// Only direct children of the root are searched; a null or non-element root gives null.
const GumboNode* findBody(const GumboNode* root) {
    if (!root || root->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    const GumboVector& children = root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY)
            return child;
    }
    return nullptr;
}

class GumboCopier {
public:
    explicit GumboCopier(HtmlTree& tree) : m_tree(tree) {}

    // Walked without recursion: pasted HTML may nest as deep as it likes.
    void copyChildren(const GumboElement& body) {
        // The element whose children are being copied, the next child to copy, its node's index
        // and its last copied child (-1 before the first).
        struct Open {
            const GumboElement* element;
            unsigned next;
            int node;
            int lastChild;
        };
        std::vector<Open> stack{{&body, 0, 0, -1}};
        while (!stack.empty()) {
            // open is not used after the push_back below, which may reallocate the stack.
            Open& open = stack.back();
            if (open.next >= open.element->children.length) {
                stack.pop_back();
                continue;
            }
            const auto* child =
                static_cast<const GumboNode*>(open.element->children.data[open.next++]);
            // The index is taken before the push, so it is the new node's position.
            const int index = int(m_tree.nodes.size());
            m_tree.nodes.push_back(copyNode(*child));
            if (open.lastChild < 0)
                m_tree.nodes[size_t(open.node)].firstChild = index;
            else
                m_tree.nodes[size_t(open.lastChild)].nextSibling = index;
            open.lastChild = index;
            // Pushing the element makes its children come before its later siblings, which keeps
            // nodes in document order.
            if (child->type == GUMBO_NODE_ELEMENT)
                stack.push_back({&child->v.element, 0, index, -1});
        }
    }

private:
    HtmlTree::Node copyNode(const GumboNode& source) {
        HtmlTree::Node node;
        switch (source.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE: {
            node.kind = HtmlTree::Kind::Text;
            node.textStart = m_tree.text.size();
            m_tree.text += QString::fromUtf8(source.v.text.text);
            node.textLength = m_tree.text.size() - node.textStart;
            break;
        }
        case GUMBO_NODE_ELEMENT: {
            const GumboElement& element = source.v.element;
            node.kind = HtmlTree::Kind::Element;
            node.tag = element.tag;
            // An element's attributes are all pushed before any other node is copied, so they stay
            // contiguous.
            node.firstAttribute = int(m_tree.attributes.size());
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                const auto* attribute =
                    static_cast<const GumboAttribute*>(element.attributes.data[i]);
                m_tree.attributes.push_back(
                    {QByteArray(attribute->name), QString::fromUtf8(attribute->value)});
            }
            node.attributeCount = int(m_tree.attributes.size()) - node.firstAttribute;
            break;
        }
        // These stay Kind::Other nodes in the tree; only elements have their children copied.
        default: // comments, templates
            break;
        }
        return node;
    }

    HtmlTree& m_tree;
};

} // namespace

HtmlTree htmlTreeFromGumbo(const GumboOutput& output) {
    HtmlTree tree;
    HtmlTree::Node body;
    // Node 0 exists even when gumbo gives no body, so body() always has a node.
    body.kind = HtmlTree::Kind::Element;
    body.tag = GUMBO_TAG_BODY;
    tree.nodes.push_back(body);
    if (const GumboNode* found = findBody(output.root))
        GumboCopier(tree).copyChildren(found->v.element);
    return tree;
}

} // namespace zorel::editor::format
