#pragma once

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <QByteArray>

#include <memory>
#include <vector>

namespace zorel::editor::format {

class CmarkArena;

// Frees a tree node by node, unless its memory comes from an arena: that goes as a whole,
// and a walk over every node of a long note to free nothing costs a few percent of a read.
struct NodeFree {
    const CmarkArena* arena = nullptr;
    void operator()(cmark_node* node) const {
        if (!arena)
            cmark_node_free(node);
    }
};
using CmarkTree = std::unique_ptr<cmark_node, NodeFree>;

// Memory for one parse, handed out from large blocks and given back all at once. cmark
// allocates and frees a node at a time, which costs about as much as parsing; what it
// frees during a parse is simply kept until the arena goes. Meant for notes of up to a few
// megabytes, where that is little.
class CmarkArena {
public:
    CmarkArena();
    ~CmarkArena();
    CmarkArena(const CmarkArena&) = delete;
    CmarkArena& operator=(const CmarkArena&) = delete;

    // The allocator that takes memory from the innermost living arena of this thread.
    static cmark_mem* allocator();
    // Frees the blocks this thread keeps for its next arenas.
    static void releaseKeptBlocks();

private:
    struct Block {
        char* data;
        size_t size;
        size_t used;
    };
    static void* allocate(size_t count, size_t size);
    static void* reallocate(void* pointer, size_t size);
    static void release(void*) {}
    void* take(size_t size);

    std::vector<Block> m_blocks;
    void* m_last = nullptr; // the latest allocation, which can grow in place
    CmarkArena* m_outer;
};

// Whether footnote references and definitions are read as such (or as text and links).
enum class Footnotes { Text, Read };

// cmark-gfm set up as notes are read: tables and strikethrough, raw HTML kept.
class CmarkParser {
public:
    // Notes up to this size are parsed with an arena.
    static constexpr qsizetype arenaLimit = 1024 * 1024;

    // With an arena, the parser and the trees it gives take their memory from one that
    // lives as long as the parser; the trees must go before it.
    enum class Memory { Heap, Arena };

    explicit CmarkParser(Memory memory = Memory::Heap, Footnotes footnotes = Footnotes::Text);
    ~CmarkParser();
    CmarkParser(const CmarkParser&) = delete;
    CmarkParser& operator=(const CmarkParser&) = delete;

    CmarkTree parse(const QByteArray& utf8);
    cmark_parser* get() const { return m_parser; }
    cmark_llist* extensions() const { return cmark_parser_get_syntax_extensions(m_parser); }
    // Where the parser's trees take their memory; nodes added to them must take theirs there.
    cmark_mem* allocator() const;
    // Renders a tree of this parser (or part of one) as HTML.
    QByteArray renderHtml(cmark_node* node) const;

    // The info string of a fence after its first word is rendered as "data-meta".
    static constexpr int options =
        CMARK_OPT_UNSAFE | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE | CMARK_OPT_FULL_INFO_STRING;

private:
    std::unique_ptr<CmarkArena> m_arena;
    cmark_parser* m_parser;
};

} // namespace zorel::editor::format
