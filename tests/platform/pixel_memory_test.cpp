// Large pixel buffers: each is a mapping of its own, whole while in use and
// gone whole when released; in huge pages, a mapping the kernel did not put
// on a 2 MB boundary is cut down to a whole aligned buffer, and exactly the
// slack around it goes back to the system.
#include "platform/pixel_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace platform {
namespace {

using pixel_memory::kHugePage;

constexpr size_t kPage = 4096;

bool page_mapped(const char* p) {
    unsigned char resident = 0;
    return mincore(const_cast<char*>(p), kPage, &resident) == 0;
}

// The pages of [from, to) that are mapped (true) or not (false); an empty
// string when all are as `expected`, else the first one that is not.
std::string pages_not(bool expected, const char* from, const char* to) {
    for (const char* p = from; p < to; p += kPage) {
        if (page_mapped(p) != expected) {
            return "page at +" + std::to_string(p - from) + " of " + std::to_string(to - from) + " bytes is " +
                   (expected ? "not mapped" : "still mapped");
        }
    }
    return "";
}

TEST(PixelMemory, AMisalignedMappingKeepsAWholeAlignedBufferAndReturnsExactlyTheSlack) {
    const size_t size = pixel_memory::mapped_size(3 * kHugePage + 100);
    // How far past a 2 MB boundary the mapping starts: aligned already, by
    // one page, by half a huge page, and one page short of the next boundary.
    for (const size_t offset : {size_t{0}, kPage, kHugePage / 2, kHugePage - kPage}) {
        SCOPED_TRACE("mapping starts " + std::to_string(offset) + " bytes past a 2 MB boundary");
        // Map more than needed, then keep the mapping as map() would get it
        // plus one page on either side: other mappings, which must survive.
        const size_t reserved = size + 5 * kHugePage;
        void* reservation = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(reservation, MAP_FAILED);
        char* const low = static_cast<char*>(reservation);
        char* const boundary = low + (2 * kHugePage - reinterpret_cast<uintptr_t>(low) % kHugePage);
        char* const raw = boundary + offset;
        char* const raw_end = raw + size + kHugePage;
        ASSERT_EQ(munmap(low, static_cast<size_t>(raw - kPage - low)), 0);
        ASSERT_EQ(munmap(raw_end + kPage, static_cast<size_t>(low + reserved - raw_end - kPage)), 0);

        char* const start = pixel_memory::keep_aligned(raw, size);

        char* const aligned = offset == 0 ? raw : boundary + kHugePage;
        EXPECT_EQ(static_cast<void*>(start), static_cast<void*>(aligned));
        EXPECT_EQ(pages_not(true, start, start + size), "") << "the buffer";
        EXPECT_EQ(pages_not(false, raw, start), "") << "the slack before the buffer";
        EXPECT_EQ(pages_not(false, start + size, raw_end), "") << "the slack after the buffer";
        EXPECT_EQ(pages_not(true, raw - kPage, raw), "") << "the mapping just before";
        EXPECT_EQ(pages_not(true, raw_end, raw_end + kPage), "") << "the mapping just after";
        if (pages_not(true, start, start + size).empty()) {
            std::memset(start, 0xA5, size);  // the whole buffer is writable
            EXPECT_EQ(start[size - 1], static_cast<char>(0xA5));
        }
        munmap(raw - kPage, kPage);
        munmap(start, size);
        munmap(raw_end, kPage);
    }
}

// A buffer left partly mapped after its release would make the program grow
// at every picture decoded and every screen change.
TEST(PixelMemory, EveryPageOfAReleasedBufferGoesBackToTheSystem) {
    constexpr size_t kMB = size_t{1} << 20;
    const struct {
        size_t bytes;
        size_t mapped;  // the whole mapping that holds them
    } buffers[] = {
        {256 * 1024, 256 * 1024},              // the first size mapped by itself
        {256 * 1024 + 1, 256 * 1024 + kPage},  // rounded to whole pages
        {2 * kMB - 1, 2 * kMB},                // the largest in ordinary pages
        {2 * kMB, 2 * kMB},                    // the first in huge pages
        {2 * kMB + 1, 4 * kMB},                // rounded to whole huge pages
        {1920 * 1080 * 4, 8 * kMB},            // a full-screen frame
        {3840 * 2160 * 4, 32 * kMB},           // a 4K frame
    };
    for (const auto& buffer : buffers) {
        SCOPED_TRACE(std::to_string(buffer.bytes) + " bytes");
        auto* const start = static_cast<char*>(pixel_memory::allocate(buffer.bytes));
        char* const end = start + buffer.mapped;
        EXPECT_EQ(pages_not(true, start, end), "") << "while in use";
        std::memset(start, 0x5A, buffer.bytes);
        pixel_memory::release(start, buffer.bytes);
        EXPECT_EQ(pages_not(false, start, end), "") << "after the release";
    }
}

}  // namespace
}  // namespace platform
