// Where the memory of pixel buffers comes from. Declarations only: the
// system calls behind them stay in pixel_memory.cpp, out of every file that
// includes the contract.
#pragma once

#include <cstddef>

namespace platform::pixel_memory {

// Room for `bytes` of pixels, their values unset; throws std::bad_alloc.
// On Linux a large buffer is mapped from the kernel by itself: it goes back
// to the system the moment it is freed (the full-size decode of the
// background is gone before the frame is touched), and it is backed in huge
// pages, or else all at once, instead of one page fault at a time, since
// page faults are dear on virtual machines (the README's Performance
// section has the figures). Smaller buffers come from the heap.
void* allocate(size_t bytes);
// Gives back what allocate(bytes) returned, with the same `bytes`.
void release(void* p, size_t bytes) noexcept;

#if defined(__linux__)
constexpr size_t kHugePage = size_t{2} << 20;
// From here on a buffer is mapped by itself and backed before it is used.
constexpr size_t kMappedThreshold = size_t{256} << 10;
// From here on it asks for huge pages, rounded up to whole ones (so at most
// 2 MB are spent on rounding, on buffers of 2 MB and more).
constexpr size_t kHugeThreshold = kHugePage;

// The size a buffer of `bytes` is mapped at: whole pages, huge ones from
// kHugeThreshold on.
size_t mapped_size(size_t bytes);

// Backs `bytes` at `p` with memory in one call rather than a fault per page;
// a kernel without this leaves it to the faults.
void back_now(void* p, size_t bytes);

// Of a mapping at `raw` of `size` bytes and one huge page of slack, keeps
// the `size` bytes from the first 2 MB boundary in it, returns the slack
// before and after them to the system, and gives their start. The kernel
// aligns large mappings on some systems and not on others.
char* keep_aligned(char* raw, size_t size);
#endif

}  // namespace platform::pixel_memory
