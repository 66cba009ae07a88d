/*
 * Chooses a buffer's source from its byte count alone. On Linux, small requests use the heap,
 * while large ones get a private mapping, populated at once below 2 MB and trimmed to a huge-page
 * boundary from there on. No record of the choice is kept, so release repeats the size test. Other
 * systems use the heap throughout.
 */
#include "platform/pixel_memory.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform::pixel_memory {

#if defined(__linux__)

size_t mapped_size(size_t bytes) {
    const size_t unit = bytes >= kHugeThreshold ? kHugePage : 4096;
    // Rounds up: 300,000 bytes take 74 small pages, 303,104 bytes; 3 MB takes two huge pages, 4
    // MB.
    return (bytes + unit - 1) / unit * unit;
}

void back_now(void* p, size_t bytes) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    const uintptr_t page_start = address / 4096 * 4096;
    madvise(reinterpret_cast<void*>(page_start), bytes + (address - page_start), MADV_POPULATE_WRITE);
}

char* keep_aligned(char* raw, size_t size) {
    const auto address = reinterpret_cast<uintptr_t>(raw);
    // The outer remainder turns a full 2 MB into 0 when raw is already aligned. At 0.5 MB past a
    // boundary, head is 1.5 MB and the tail 0.5 MB.
    const size_t head = (kHugePage - address % kHugePage) % kHugePage;
    if (head)
        munmap(raw, head);
    if (kHugePage - head)
        munmap(raw + head + size, kHugePage - head);
    return raw + head;
}

namespace {

void* map(size_t bytes) {
    const size_t size = mapped_size(bytes);
    const bool huge = bytes >= kHugeThreshold;
    // A huge page must start on a 2 MB boundary: map the slack, cut it off.
    const size_t slack = huge ? kHugePage : 0;
    void* raw = mmap(nullptr, size + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* start = static_cast<char*>(raw);
    if (huge) {
        start = keep_aligned(start, size);
        madvise(start, size, MADV_HUGEPAGE);  // a hint: without huge pages it works the same
    } else {
        back_now(start, size);
    }
    return start;
}

}  // namespace

void* allocate(size_t bytes) { return bytes >= kMappedThreshold ? map(bytes) : ::operator new(bytes); }

void release(void* p, size_t bytes) noexcept {
    if (bytes >= kMappedThreshold) {
        // The length must be the rounded one, or the mapping's last pages could stay behind.
        munmap(p, mapped_size(bytes));
    } else {
        ::operator delete(p);
    }
}

#else

void* allocate(size_t bytes) { return ::operator new(bytes); }

void release(void* p, size_t) noexcept { ::operator delete(p); }

#endif

}  // namespace platform::pixel_memory
