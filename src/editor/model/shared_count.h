#pragma once

#include <atomic>

namespace zorel::editor::detail {

// The reference count that starts the data nodes and fragments share. A document holds
// about one node for every ten bytes of its markdown: each node is one allocation counted in
// place, and a handle to it is one pointer.
struct SharedCount {
    mutable std::atomic<int> references{1};

    void retain() const noexcept { references.fetch_add(1, std::memory_order_relaxed); }
    // Whether that was the last reference.
    bool release() const noexcept {
        return references.fetch_sub(1, std::memory_order_acq_rel) == 1;
    }
};

} // namespace zorel::editor::detail
