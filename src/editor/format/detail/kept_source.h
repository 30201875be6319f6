#pragma once

#include "editor/format/detail/cmark_parser.h"

#include <QByteArray>
#include <QList>

#include <deque>
#include <functional>
#include <vector>

namespace zorel::editor::format {

// The exact text of something a note holds that the document has no node for. A block's
// kind names it ("table", "html", "footnote"); inline source has none.
struct KeptSource {
    QByteArray kind;
    QByteArray text;
};

// Finds, in a parsed note, what is kept as source: tables, footnote definitions, HTML
// blocks and inline HTML the reader would not read back as they stand, footnote references,
// linked images, and the link reference definitions that kept tables and footnotes use. Each is replaced by a custom node whose user data points at its
// KeptSource and whose HTML is what the HTML reader takes back as source.
class SourceKeeper {
public:
    SourceKeeper(const QByteArray& utf8, std::deque<KeptSource>& store, cmark_mem* mem);

    // The footnote definitions in cmark's numbering, for references whose place in the text
    // is not known.
    void nameFootnotes(const std::vector<cmark_node*>& definitions);

    // Called for each node entered, in document order; true when the node is kept whole, so
    // that what is inside it needs no walk.
    bool visit(cmark_node* node);
    // Keeps the link reference definitions at the top of the note that kept tables and
    // footnotes refer to, as blocks of their own in their places. Called after the walk,
    // before replaceKept().
    void keepDefinitionsInUse(cmark_node* root);
    // Puts the custom nodes in place of what visit() kept.
    void replaceKept();

private:
    struct OpenTag {
        QByteArray name;
        bool kept;
    };

    void keep(cmark_node* node, QByteArray kind, QByteArray text);
    // The node that stands for kept source in the tree.
    cmark_node* customNode(KeptSource* kept) const;
    bool visitInlineHtml(cmark_node* node);
    // Opens an element in the block's inline HTML; a void element opens nothing.
    void openTag(OpenTag tag);
    // Closes the innermost open element of the name (lower case), and the marks inside it.
    // Whether the end tag is kept: that of a kept element, or one that closes nothing.
    bool closeTag(const QByteArray& name);
    // The note's text at an inline node's place on one line, taking cmark's line number to
    // be `linesBehind` lines short; empty where that place is not on the note's lines.
    // `block` is the block the node stands in (none inside an image).
    static bool hasPlaceInNote(cmark_node* block);
    QByteArray lineSlice(cmark_node* node, cmark_node* block, int linesBehind) const;
    // The first slice at the node's place that fits; empty if none does.
    QByteArray sliceWhere(cmark_node* node,
                          const std::function<bool(const QByteArray&)>& fits) const;
    QByteArray linkSource(cmark_node* link) const;
    QByteArray blockLines(int first, int last, int column) const;
    QByteArray tableSource(cmark_node* table) const;
    static qsizetype ownIndent(cmark_node* definition, const QByteArray& firstLine,
                               qsizetype label);
    QByteArray footnoteDefinitionSource(cmark_node* definition) const;
    QByteArray footnoteReferenceSource(cmark_node* reference) const;

    // The note's lines, split when first needed.
    const QList<QByteArray>& lines() const;

    const QByteArray& m_utf8;
    mutable QList<QByteArray> m_lines;
    std::deque<KeptSource>& m_store;
    cmark_mem* m_mem;
    cmark_syntax_extension* m_table;
    std::vector<std::pair<cmark_node*, KeptSource*>> m_kept;
    std::vector<QByteArray> m_footnoteLabels;
    cmark_node* m_inlineParent = nullptr; // the block whose inline HTML m_openTags tracks
    std::vector<OpenTag> m_openTags;
};

// Whether an HTML block reads into nodes that write back as the same content: only the
// elements the document has nodes and marks for, with no attribute it would drop, properly
// nested, and no comment or declaration.
bool htmlBlockReadsAsNodes(QByteArrayView html);

} // namespace zorel::editor::format
