/*
 * Wraps one cmark-gfm parser set up for reading notes: the GFM core extensions are registered
 * before the parser is made, tables and strikethrough are attached where registered, and raw HTML
 * passes through. `parse` feeds the whole text and finishes in one call, handing back the root in
 * a CmarkTree that frees the tree with `cmark_node_free` when dropped. The class owns the raw
 * parser pointer, so copying is deleted and the destructor frees it.
 */
#pragma once

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <QByteArray>

#include <memory>

namespace zorel::editor::format {

// The deleter that lets std::unique_ptr free a parsed tree through cmark.
struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
using CmarkTree = std::unique_ptr<cmark_node, NodeFree>;

// cmark-gfm set up as notes are read: tables and strikethrough, raw HTML kept.
class CmarkParser {
public:
    // Registration comes first: without it the extension lookups by name find nothing and the
    // parser reads plain CommonMark.
    CmarkParser() {
        cmark_gfm_core_extensions_ensure_registered();
        m_parser = cmark_parser_new(options);
        for (const char* name : {"table", "strikethrough"})
            if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
                cmark_parser_attach_syntax_extension(m_parser, extension);
    }
    ~CmarkParser() { cmark_parser_free(m_parser); }
    CmarkParser(const CmarkParser&) = delete;
    CmarkParser& operator=(const CmarkParser&) = delete;

    CmarkTree parse(const QByteArray& utf8) {
        cmark_parser_feed(m_parser, utf8.constData(), size_t(utf8.size()));
        return CmarkTree(cmark_parser_finish(m_parser));
    }
    cmark_llist* extensions() const { return cmark_parser_get_syntax_extensions(m_parser); }

    static constexpr int options = CMARK_OPT_UNSAFE | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE;

private:
    cmark_parser* m_parser;
};

} // namespace zorel::editor::format
