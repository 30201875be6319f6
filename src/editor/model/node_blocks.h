#pragma once

#include <cstddef>

namespace zorel::editor::detail {

// Memory for node data. A document read from a note is made a node at a time and mostly
// goes as a whole: a thread's nodes are taken in the order made from blocks of their own, and
// a block goes with the last node in it, on whichever thread. This spares a document of a
// million nodes as many allocations, and the heap's bookkeeping for each. Under the address
// sanitizer every node is an allocation of its own, so that it is checked as one.
class NodeBlocks {
public:
    // The most one allocation takes: a small part of a block.
    static constexpr size_t largestAllocation = 1024;
    // `size` bytes (at most largestAllocation) aligned for any node's data.
    static void* allocate(size_t size);
    static void release(void* memory) noexcept;
};

} // namespace zorel::editor::detail
