/*
 * Provides large-page memory and page prefaulting: Linux versions built on mmap and madvise, and
 * fallbacks elsewhere that use aligned_alloc or do nothing. LongNoteScope keeps a per-thread flag
 * that stays set while any scope made with longNote true is alive. Each scope restores the value
 * it saw when it was made, so scopes must end in reverse order of creation, as stack objects do.
 */
#include "editor/model/large_pages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zorel::editor::detail {

namespace {
// Per thread, so a scope on one thread leaves active() on other threads unaffected.
thread_local bool readingLongNote = false;
} // namespace

LongNoteScope::LongNoteScope(bool longNote) noexcept : m_before(readingLongNote) {
    // Once an outer scope has set the flag, an inner scope made with false keeps it set.
    readingLongNote = m_before || longNote;
}

LongNoteScope::~LongNoteScope() {
    readingLongNote = m_before;
}

bool LongNoteScope::active() noexcept {
    return readingLongNote;
}

#if defined(__linux__)

void* allocateLargePage() noexcept {
    // Twice the size mapped, so that an aligned page lies within; the rest is given back.
    const size_t mapped = 2 * largePageSize;
    void* memory =
        mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    // Rounds up to the next multiple of 2 MB: a mapping at 0x7f0000100000 aligns to
    // 0x7f0000200000, leaving 1 MB before it to unmap and, of the 4 MB mapped, 1 MB after the
    // page.
    const std::uintptr_t aligned = (start + largePageSize - 1) & ~std::uintptr_t(largePageSize - 1);
    if (aligned > start)
        munmap(memory, aligned - start);
    // With both ends unmapped exactly largePageSize stays mapped, the amount freeLargePage unmaps.
    if (const std::uintptr_t end = start + mapped; end > aligned + largePageSize)
        munmap(reinterpret_cast<void*>(aligned + largePageSize), end - aligned - largePageSize);
    void* page = reinterpret_cast<void*>(aligned);
    madvise(page, largePageSize, MADV_HUGEPAGE); // a hint: small pages serve as well
    return page;
}

void freeLargePage(void* memory) noexcept {
    munmap(memory, largePageSize);
}

void adviseLargePages(void* begin, size_t size) noexcept {
    if (size < largePagesAdvisedFrom)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + largePageSize - 1) & ~std::uintptr_t(largePageSize - 1);
    // The end is rounded down and the start up, so only whole 2 MB pages inside the range are
    // advised; a range spanning none advises nothing.
    const std::uintptr_t end = (start + size) & ~std::uintptr_t(largePageSize - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void populatePages(void* begin, size_t size) noexcept {
#if defined(MADV_POPULATE_WRITE)
    // The whole pages within the range; a kernel without the advice refuses it, and the
    // pages are faulted in one at a time as before.
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t pageSize = 4096;
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (start + size) & ~(pageSize - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)size;
#endif
}

#else

void* allocateLargePage() noexcept {
    // aligned_alloc requires the size to be a multiple of the alignment, which holds as both are
    // largePageSize.
    return std::aligned_alloc(largePageSize, largePageSize);
}

void freeLargePage(void* memory) noexcept {
    std::free(memory);
}

void adviseLargePages(void*, size_t) noexcept {}

void populatePages(void*, size_t) noexcept {}

#endif

} // namespace zorel::editor::detail
