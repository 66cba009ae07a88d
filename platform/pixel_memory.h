// Where the memory of pixel buffers comes from. Declarations only: the
// system calls behind them stay in pixel_memory.cpp, out of every file that
// includes the contract.
#pragma once

#include <cstddef>

namespace platform::pixel_memory {

// Room for `bytes` of pixels, their values unset; throws std::bad_alloc.
// On Linux a large buffer is mapped from the kernel by itself: it goes back
// to the system the moment it is freed (the full-size decode of the
// background is gone before the frame is touched), and it is backed all at
// once, in one call, instead of one page fault at a time, since page faults
// are dear on virtual machines. Plain pages, not huge ones: fresh huge pages
// cost next to nothing where the host still backs them and tens of
// milliseconds where it does not, plain ones the same at every start
// (docs/performance.md has the figures). Smaller buffers come from the heap.
void* allocate(size_t bytes);
// Gives back what allocate(bytes) returned, with the same `bytes`.
void release(void* p, size_t bytes) noexcept;

#if defined(__linux__)
constexpr size_t kPage = 4096;
// From here on a buffer is mapped by itself and backed before it is used.
constexpr size_t kMappedThreshold = size_t{256} << 10;

// The size a buffer of `bytes` is mapped at: whole pages.
size_t mapped_size(size_t bytes);

// Backs `bytes` at `p` with memory in one call rather than a fault per page;
// a kernel without this leaves it to the faults.
void back_now(void* p, size_t bytes);
#endif

}  // namespace platform::pixel_memory
