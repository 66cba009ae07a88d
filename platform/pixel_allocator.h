// Storage for pixels, as the contract's Bitmap holds them.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

// An allocator for pixel buffers with two differences from the standard one:
// - A pixel made without a value is left unset, since every producer of
//   pixels (decoder, scaler, compositor) writes them all anyway; zeroing
//   tens of megabytes first would double the work at start-up.
// - On Linux, a large buffer is aligned to 2 MB and asks for huge pages: the
//   full-screen pictures otherwise cost thousands of page faults each, which
//   dominate the start-up time.
template <class T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
#if defined(__linux__)
        if (n * sizeof(T) >= kHugeThreshold) {
            const size_t bytes = (n * sizeof(T) + kHugePage - 1) / kHugePage * kHugePage;
            void* p = std::aligned_alloc(kHugePage, bytes);
            if (!p) {
                throw std::bad_alloc();
            }
            madvise(p, bytes, MADV_HUGEPAGE);  // a hint: without huge pages it works the same
            return static_cast<T*>(p);
        }
#endif
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* p, size_t n) noexcept {
#if defined(__linux__)
        if (n * sizeof(T) >= kHugeThreshold) {
            std::free(p);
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

private:
    static constexpr size_t kHugePage = size_t{2} << 20;
    static constexpr size_t kHugeThreshold = size_t{4} << 20;
};

}  // namespace platform
