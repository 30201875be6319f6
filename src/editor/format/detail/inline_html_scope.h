#pragma once

#include "editor/format/detail/cmark_parser.h"

#include <QByteArray>

#include <vector>

namespace zorel::editor::format {

// The block whose inline content holds the node; none inside an image, whose content is
// only its alternative text (tags there stay text).
cmark_node* blockOfInline(cmark_node* node);

// Elements without content or end tag, named in lower case.
bool isVoidElement(QByteArrayView name);

// The elements an HTML parser opens again after an end tag of an element around them closed
// them (bold, underline, code, ...), named in lower case.
bool isFormattingElement(QByteArrayView name);

// Keeps the elements that raw inline HTML opens inside the block that holds them. An HTML
// parser carries an unclosed inline element such as "<code>" into every block that follows
// (it reopens formatting elements after each block), so that one stray tag in a paragraph
// would turn the rest of the note into code. Given the raw inline HTML nodes in document
// order, closes at the end of each block what that block's inline HTML left open.
class InlineHtmlScope {
public:
    void add(cmark_node* htmlInline);
    // Appends the closing tags; nodes are allocated with `mem`, as the tree's are.
    void finish(cmark_mem* mem);

private:
    void closeBlock();

    struct Closing {
        cmark_node* block;
        QByteArray tags;
    };
    cmark_node* m_block = nullptr;
    std::vector<QByteArray> m_open; // element names, innermost last
    std::vector<Closing> m_closings;
};

} // namespace zorel::editor::format
