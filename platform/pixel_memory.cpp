#include "platform/pixel_memory.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform::pixel_memory {

#if defined(__linux__)

size_t mapped_size(size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

void back_now(void* p, size_t bytes) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    const uintptr_t page_start = address / kPage * kPage;
    madvise(reinterpret_cast<void*>(page_start), bytes + (address - page_start), MADV_POPULATE_WRITE);
}

namespace {

void* map(size_t bytes) {
    const size_t size = mapped_size(bytes);
    void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // Plain pages even where the system gives huge ones unasked.
    madvise(start, size, MADV_NOHUGEPAGE);
    back_now(start, size);
    return start;
}

}  // namespace

void* allocate(size_t bytes) { return bytes >= kMappedThreshold ? map(bytes) : ::operator new(bytes); }

void release(void* p, size_t bytes) noexcept {
    if (bytes >= kMappedThreshold) {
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
