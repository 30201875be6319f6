/*
 * Gives cmark its memory from per-thread arenas. Each CmarkArena pushes itself onto a thread-local
 * chain when created and pops itself when destroyed, and the one static cmark_mem serves every
 * request from the innermost arena at the time of the call. Memory is handed out from blocks whose
 * size is stored in front of each allocation. Freeing does nothing, and whole blocks are returned
 * or pooled when the arena dies. A CmarkParser can own an arena made before its cmark parser,
 * which puts the parser and its trees on it; arenas on a thread must die in reverse order of
 * creation.
 */
#include "editor/format/detail/cmark_parser.h"

#include <cstdlib>
#include <cstring>

namespace zorel::editor::format {

namespace {

// The latest arena created on this thread and not yet destroyed; each arena's `m_outer` links to
// the one before it.
thread_local CmarkArena* innermostArena = nullptr;

// Blocks of arenas gone, kept for the next parse on the thread: fresh memory costs more
// than the parse. At most this many (8 MB) are kept.
constexpr size_t keptBlocks = 128;
// The thread's kept blocks; the destructor frees them when the thread ends.
struct BlockPool {
    std::vector<char*> blocks;
    ~BlockPool() { release(); }
    void release() {
        for (char* block : blocks)
            std::free(block);
        blocks.clear();
    }
};
thread_local BlockPool pool;

// Below the size at which malloc maps fresh pages for every block.
constexpr size_t blockSize = 64 * 1024 - 64;
// The header is one alignment unit wide, so the pointer handed out stays 16-byte aligned as long
// as the block is.
constexpr size_t alignment = 16;
// Each allocation is preceded by its size, for reallocation.
constexpr size_t header = alignment;

} // namespace

CmarkArena::CmarkArena() : m_outer(innermostArena) {
    innermostArena = this;
}

// Restoring the outer arena is only right when arenas end in reverse order. Only blocks of the
// standard size are pooled, up to 128 of about 64 KB each; larger blocks are freed.
CmarkArena::~CmarkArena() {
    innermostArena = m_outer;
    for (const Block& block : m_blocks) {
        if (block.size == blockSize && pool.blocks.size() < keptBlocks)
            pool.blocks.push_back(block.data);
        else
            std::free(block.data);
    }
}

void CmarkArena::releaseKeptBlocks() {
    pool.release();
}

cmark_mem* CmarkArena::allocator() {
    // Every arena shares this one table. Its functions find their arena through `innermostArena`
    // when called, so any call made while no arena is alive on the thread has none to use.
    static cmark_mem mem{&CmarkArena::allocate, &CmarkArena::reallocate, &CmarkArena::release};
    return &mem;
}

void* CmarkArena::take(size_t size) {
    // The request is rounded up to 16 and the header is added: a request of 20 bytes needs 16 + 32
    // = 48.
    const size_t needed = header + (size + alignment - 1) / alignment * alignment;
    // When the last block lacks room, its unused tail is left and a new block is started. A
    // request larger than a block gets a block of exactly its own size.
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < needed) {
        const size_t capacity = std::max(blockSize, needed);
        char* data = nullptr;
        if (capacity == blockSize && !pool.blocks.empty()) {
            data = pool.blocks.back();
            pool.blocks.pop_back();
        } else {
            data = static_cast<char*>(std::malloc(capacity));
        }
        if (!data)
            std::abort(); // as cmark does when out of memory
        m_blocks.push_back({data, capacity, 0});
    }
    Block& block = m_blocks.back();
    char* start = block.data + block.used;
    block.used += needed;
    // The size is stored in the header so that `reallocate` knows how much to copy.
    std::memcpy(start, &size, sizeof size);
    m_last = start + header;
    return m_last;
}

void* CmarkArena::allocate(size_t count, size_t size) {
    void* memory = innermostArena->take(count * size);
    // Zeroed, as the calloc-style slot of cmark_mem requires.
    std::memset(memory, 0, count * size);
    return memory;
}

void* CmarkArena::reallocate(void* pointer, size_t size) {
    CmarkArena& arena = *innermostArena;
    // A null pointer is a plain allocation.
    if (!pointer)
        return arena.take(size);
    char* start = static_cast<char*>(pointer) - header;
    size_t oldSize;
    std::memcpy(&oldSize, start, sizeof oldSize);
    // The latest allocation grows in place while its block has room.
    Block& block = arena.m_blocks.back();
    const size_t oldNeeded = header + (oldSize + alignment - 1) / alignment * alignment;
    const size_t newNeeded = header + (size + alignment - 1) / alignment * alignment;
    // Only the latest allocation can sit at the end of the last block. For example, 20 bytes (48
    // needed) grown to 40 (64 needed) advance `used` by 16, and shrinking also stays in place.
    if (pointer == arena.m_last && block.used - oldNeeded + newNeeded <= block.size) {
        block.used = block.used - oldNeeded + newNeeded;
        std::memcpy(start, &size, sizeof size);
        return pointer;
    }
    // Anything else moves; the old space stays taken until the arena goes.
    void* moved = arena.take(size);
    std::memcpy(moved, pointer, std::min(oldSize, size));
    return moved;
}

CmarkParser::CmarkParser(Memory memory, Footnotes footnotes) {
    cmark_gfm_core_extensions_ensure_registered();
    // The arena is created before the cmark parser, so the parser's own allocations come from it.
    // The destructor frees the parser before the arena member goes.
    if (memory == Memory::Arena)
        m_arena = std::make_unique<CmarkArena>();
    const int parseOptions = footnotes == Footnotes::Read ? options | CMARK_OPT_FOOTNOTES : options;
    m_parser = m_arena ? cmark_parser_new_with_mem(parseOptions, CmarkArena::allocator())
                       : cmark_parser_new(parseOptions);
    for (const char* name : {"table", "strikethrough"})
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(m_parser, extension);
}

CmarkParser::~CmarkParser() {
    cmark_parser_free(m_parser);
}

CmarkTree CmarkParser::parse(const QByteArray& utf8) {
    cmark_parser_feed(m_parser, utf8.constData(), size_t(utf8.size()));
    // With an arena, the deleter frees nothing, and the arena's memory outlives the tree only as
    // long as the parser does.
    return CmarkTree(cmark_parser_finish(m_parser), NodeFree{m_arena.get()});
}

cmark_mem* CmarkParser::allocator() const {
    return m_arena ? CmarkArena::allocator() : cmark_get_default_mem_allocator();
}

QByteArray CmarkParser::renderHtml(cmark_node* node) const {
    // Uses the parser's attached extensions, so table nodes render as tables.
    char* html = cmark_render_html(node, options, extensions());
    // The QByteArray copies the bytes, so `html` can be freed right after.
    QByteArray result(html);
    // Rendered with the tree's allocator: an arena's memory goes with the arena.
    if (!m_arena)
        std::free(html);
    return result;
}

} // namespace zorel::editor::format
