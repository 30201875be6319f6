#include "editor/model/node_blocks.h"

#include "editor/model/large_pages.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace zorel::editor::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool nodesInBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool nodesInBlocks = false;
#else
constexpr bool nodesInBlocks = true;
#endif
#else
constexpr bool nodesInBlocks = true;
#endif

// Aligned to its size, so that a node finds its block from its own address.
constexpr size_t blockSize = 16 * 1024;
static_assert(NodeBlocks::largestAllocation <= blockSize / 8);
constexpr size_t alignment = alignof(void*); // enough for any node's data

// Blocks are cut from slabs of several. The heap puts a gap of up to the alignment before
// each aligned allocation, which it fills with other allocations only slowly: taken a block
// at a time, the document of a 1 MB note held 0.4 MB more.
constexpr int blocksPerSmallSlab = 8;
// Once this much node memory lives, a document is being read from a long note (the one of a
// 1 MB note takes 4 MB), and slabs are taken a large page at a time; from the start where
// the reader tells that the note is long (LongNoteScope).
constexpr size_t largeSlabsFrom = 8 * 1024 * 1024;
constexpr int blocksPerLargeSlab = int(largePageSize / blockSize);

std::atomic<size_t> liveSlabBytes{0};

// A slab goes with the last of its blocks.
class Slab {
public:
    static Slab* create() {
        if (liveSlabBytes.load(std::memory_order_relaxed) >= largeSlabsFrom ||
            LongNoteScope::active())
            if (void* memory = allocateLargePage())
                return new Slab(memory, blocksPerLargeSlab);
        void* memory = std::aligned_alloc(blockSize, blockSize * blocksPerSmallSlab);
        if (!memory)
            throw std::bad_alloc();
        populatePages(memory, blockSize * blocksPerSmallSlab); // it fills from its start
        return new Slab(memory, blocksPerSmallSlab);
    }

    int blockCount() const { return m_blockCount; }
    void* block(int index) const {
        return static_cast<char*>(m_memory) + blockSize * size_t(index);
    }

    // Drops `count` blocks; the slab goes with the last.
    void dropBlocks(int count) {
        if (m_blocksLeft.fetch_sub(count, std::memory_order_acq_rel) == count)
            delete this;
    }

private:
    Slab(void* memory, int blockCount)
        : m_blocksLeft(blockCount), m_memory(memory), m_blockCount(blockCount) {
        liveSlabBytes.fetch_add(bytes(), std::memory_order_relaxed);
    }
    ~Slab() {
        liveSlabBytes.fetch_sub(bytes(), std::memory_order_relaxed);
        if (m_blockCount == blocksPerLargeSlab)
            freeLargePage(m_memory);
        else
            std::free(m_memory);
    }
    size_t bytes() const { return blockSize * size_t(m_blockCount); }

    std::atomic<int> m_blocksLeft;
    void* m_memory;
    int m_blockCount;
};

// A block counts the memory in use in it, and goes when none is. While a thread takes from it,
// the thread holds more than the block can ever hand out, and settles what it took when it
// lets go: no atomic operation for each allocation.
constexpr int heldByThread = 1 << 30;
static_assert(blockSize / alignment < size_t(heldByThread));

struct Block {
    explicit Block(Slab* slab) : slab(slab) {}
    std::atomic<int> live{heldByThread};
    Slab* slab;
};

constexpr size_t headerSize = (sizeof(Block) + alignment - 1) & ~(alignment - 1);

// Drops `count` of the block's uses; the block goes with the last.
void drop(Block* block, int count) {
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
        Slab* slab = block->slab;
        block->~Block();
        slab->dropBlocks(1);
    }
}

// The block a thread takes its nodes from, and the slab its next blocks come from.
struct Current {
    Block* block = nullptr;
    size_t used = 0;
    int taken = 0; // allocations from the block
    Slab* slab = nullptr;
    int blocksTaken = 0; // of the slab
    Current() = default;
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;
    ~Current() {
        dropBlock();
        // The blocks never taken from the slab are done with too.
        if (slab && blocksTaken < slab->blockCount())
            slab->dropBlocks(slab->blockCount() - blocksTaken);
    }
    void dropBlock() {
        if (block)
            drop(std::exchange(block, nullptr), heldByThread - taken);
    }
    Block* nextBlock() {
        if (!slab || blocksTaken == slab->blockCount()) {
            slab = Slab::create();
            blocksTaken = 0;
        }
        return new (slab->block(blocksTaken++)) Block(slab);
    }
};

} // namespace

void* NodeBlocks::allocate(size_t size) {
    if (!nodesInBlocks)
        return ::operator new(size);
    thread_local Current current;
    size = (size + alignment - 1) & ~(alignment - 1);
    if (!current.block || current.used + size > blockSize) {
        current.dropBlock();
        current.block = current.nextBlock(); // held by the thread until it is full
        current.used = headerSize;
        current.taken = 0;
    }
    ++current.taken;
    void* memory = reinterpret_cast<char*>(current.block) + current.used;
    current.used += size;
    return memory;
}

void NodeBlocks::release(void* memory) noexcept {
    if (!nodesInBlocks) {
        ::operator delete(memory);
        return;
    }
    drop(reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(memory) &
                                  ~std::uintptr_t(blockSize - 1)),
         1);
}

} // namespace zorel::editor::detail
