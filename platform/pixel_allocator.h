// Storage for pixels, as the contract's Bitmap holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

#if defined(__linux__)
// Large pixel buffers are mapped from the kernel directly: the memory goes
// back to the system the moment a buffer is freed (the full-size decode of
// the background is gone before the frame is touched), and the buffer is
// backed by huge pages, or else at once, instead of one page fault at a
// time. On virtual machines a page fault costs 15 to 20 microseconds:
// measured there, a 24 MB buffer takes 90 ms to touch in 4 KB pages, 13 to
// 70 ms when backed in one call, and 2 ms in huge pages (26 ms the first
// time the host backs them).
namespace pixel_memory {

constexpr size_t kHugePage = size_t{2} << 20;
// From here on a buffer is mapped by itself and backed before it is used.
constexpr size_t kMappedThreshold = size_t{256} << 10;
// From here on it asks for huge pages, rounded up to whole ones (so at most
// 2 MB are spent on rounding, on buffers of 2 MB and more).
constexpr size_t kHugeThreshold = kHugePage;

inline size_t mapped_size(size_t bytes) {
    const size_t unit = bytes >= kHugeThreshold ? kHugePage : 4096;
    return (bytes + unit - 1) / unit * unit;
}

// Backs `bytes` at `p` with memory in one call rather than a fault per page;
// a kernel without this leaves it to the faults.
inline void back_now(void* p, size_t bytes) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    const uintptr_t page_start = address / 4096 * 4096;
    madvise(reinterpret_cast<void*>(page_start), bytes + (address - page_start), MADV_POPULATE_WRITE);
}

// Of a mapping at `raw` of `size` bytes and one huge page of slack, keeps
// the `size` bytes from the first 2 MB boundary in it, returns the slack
// before and after them to the system, and gives their start. The kernel
// aligns large mappings on some systems and not on others.
inline char* keep_aligned(char* raw, size_t size) {
    const auto address = reinterpret_cast<uintptr_t>(raw);
    const size_t head = (kHugePage - address % kHugePage) % kHugePage;
    if (head) munmap(raw, head);
    if (kHugePage - head) munmap(raw + head + size, kHugePage - head);
    return raw + head;
}

inline void* map(size_t bytes) {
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

inline void unmap(void* p, size_t bytes) noexcept { munmap(p, mapped_size(bytes)); }

}  // namespace pixel_memory
#endif

// An allocator for pixel buffers with two differences from the standard one:
// - A pixel made without a value is left unset, since every producer of
//   pixels (decoder, scaler, compositor) writes them all anyway; zeroing
//   tens of megabytes first would double the work at start-up.
// - On Linux, a large buffer is mapped by itself (see pixel_memory).
template <class T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
#if defined(__linux__)
        if (n * sizeof(T) >= pixel_memory::kMappedThreshold) {
            return static_cast<T*>(pixel_memory::map(n * sizeof(T)));
        }
#endif
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* p, size_t n) noexcept {
#if defined(__linux__)
        if (n * sizeof(T) >= pixel_memory::kMappedThreshold) {
            pixel_memory::unmap(p, n * sizeof(T));
            return;
        }
#endif
        (void)n;
        ::operator delete(p);
    }

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

}  // namespace platform
