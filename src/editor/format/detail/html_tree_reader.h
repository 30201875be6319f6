#pragma once

#include "editor/format/detail/html_tree.h"
#include "editor/model/node.h"

#include <memory>

namespace zorel::editor::format {

// Deeper element nesting is read as text only, so that hostile input cannot exhaust the
// stack; no real note nests this deep.
inline constexpr int maxElementDepth = 200;

// How runs of white space inside inline code are read: as a note's markdown wrote them, or
// as a browser shows pasted HTML, one space for each run.
enum class CodeSpaces { Collapsed, Kept };

// Reads a parsed page into a `doc` node: the reading behind documentFromHtml.
Node documentFromHtmlTree(const HtmlTree& tree, CodeSpaces codeSpaces = CodeSpaces::Collapsed);

} // namespace zorel::editor::format

namespace zorel::editor::format {

// Parses HTML with the general parser, and reads it. (html_reader.cpp)
HtmlTree htmlTreeFromHtmlText(const QByteArray& utf8Html);
Node documentFromHtmlText(const QByteArray& utf8Html, CodeSpaces codeSpaces);

class DocumentBuilder;

// Reads a page given as consecutive trees, each the element tree of a run of whole blocks,
// into one `doc` node, the one documentFromHtmlTree gives for the page in one tree. A tree
// may go once it has been read.
class HtmlTreeDocumentReader {
public:
    explicit HtmlTreeDocumentReader(CodeSpaces codeSpaces);
    ~HtmlTreeDocumentReader();
    HtmlTreeDocumentReader(const HtmlTreeDocumentReader&) = delete;
    HtmlTreeDocumentReader& operator=(const HtmlTreeDocumentReader&) = delete;

    void read(const HtmlTree& tree);
    Node finish();

private:
    std::unique_ptr<DocumentBuilder> m_builder;
};

} // namespace zorel::editor::format
