#pragma once

#include <cstddef>

namespace zorel::editor::detail {

// Memory backed by the processor's large pages where the system offers them. The first touch
// of each fresh 4 KB page costs a fault, which in a virtual machine takes some 15 µs: the
// tens of megabytes that a document of a long note takes are faulted in 512 times faster in
// 2 MB pages. Used only for memory that is filled densely, as a large page is resident whole.
constexpr size_t largePageSize = 2 * 1024 * 1024;

// One large page's worth of memory aligned to its size; null when none can be mapped.
void* allocateLargePage() noexcept;
void freeLargePage(void* memory) noexcept;

// Asks for large pages under the whole large pages within [begin, begin + size), memory the
// caller owns and fills from its start, when it is the size that only a long note's
// structures reach: a shorter note's memory stays in small pages, as its size is measured
// in them.
void adviseLargePages(void* begin, size_t size) noexcept;
constexpr size_t largePagesAdvisedFrom = 8 * 1024 * 1024;

// While one lives, a long note is being read on this thread: the memory its document fills
// densely (node slabs, text blocks) is taken in large pages from the start, not only once
// what is already taken shows a long note. Scopes nest; one made with `longNote` false
// leaves things as they are.
class LongNoteScope {
public:
    explicit LongNoteScope(bool longNote) noexcept;
    ~LongNoteScope();
    LongNoteScope(const LongNoteScope&) = delete;
    LongNoteScope& operator=(const LongNoteScope&) = delete;

    static bool active() noexcept;

private:
    bool m_before;
};

// Faults in the small pages of [begin, begin + size), memory the caller owns and is about to
// fill, in one system call: about half the cost of a fault for each page.
void populatePages(void* begin, size_t size) noexcept;

} // namespace zorel::editor::detail
