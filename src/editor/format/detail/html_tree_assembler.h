#pragma once

#include "editor/format/detail/html_tree.h"

#include <QByteArrayView>

namespace zorel::editor::format {

// Builds the element tree of a page given piece by piece in document order (elements,
// literal text, raw markup), as a general HTML parser builds it from the whole page. It
// takes only the well-nested subset of HTML that cmark and the notes' inline tags use, and
// gives no tree for anything else (finish() is then empty): only there could a general
// parser build a different tree.
class HtmlTreeAssembler {
public:
    // The size of the page's source, if known, lets the tree be allocated once; `spare` is a
    // tree done with, whose memory the new one takes over.
    explicit HtmlTreeAssembler(qsizetype sourceBytes = 0, HtmlTree spare = {});

    void openElement(GumboTag tag, std::vector<HtmlTree::Attribute> attributes = {});
    void closeElement(GumboTag tag);
    // Text as it stands, character references and all.
    void addText(QByteArrayView utf8);
    // Markup: tags, and text with the character references cmark writes.
    void addHtml(QByteArrayView utf8Html);

    bool ok() const { return m_ok; }
    std::optional<HtmlTree> finish();

private:
    struct Open {
        int node;
        int lastChild;
        quint8 content; // what the element lets in
        GumboTag tag;
    };

    int append(const HtmlTree::Node& node);
    void flushText();
    QByteArrayView withoutCarriageReturns(QByteArrayView utf8);
    void readTag(QByteArrayView html, qsizetype& pos);
    static bool readAttribute(QByteArrayView html, qsizetype& pos,
                              std::vector<HtmlTree::Attribute>& attributes);

    HtmlTree m_tree;
    std::vector<Open> m_open;
    qsizetype m_pendingText = -1; // where the text not yet in a node starts
    bool m_pendingNul = false;    // whether that text holds a NUL character
    QByteArray m_normalized;
    bool m_afterCarriageReturn = false;
    int m_openLinks = 0;
    bool m_ok = true;
};

} // namespace zorel::editor::format
