// Storage for pixels, as the contract's Bitmap holds them.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/pixel_memory.h"

namespace platform {

// An allocator for pixel buffers with two differences from the standard one:
// - A pixel made without a value is left unset, since every producer of
//   pixels (decoder, scaler, compositor) writes them all anyway; zeroing
//   tens of megabytes first would double the work at start-up.
// - Its memory comes from pixel_memory, which maps a large buffer by itself
//   on Linux.
template <class T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(size_t n) { return static_cast<T*>(pixel_memory::allocate(n * sizeof(T))); }

    void deallocate(T* p, size_t n) noexcept { pixel_memory::release(p, n * sizeof(T)); }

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
