// Large pixel buffers: each is a mapping of its own, whole while in use and
// gone whole when released.
#include "platform/pixel_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace platform {
namespace {

using pixel_memory::kPage;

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
        {2 * kMB + 1, 2 * kMB + kPage},        // past a huge page's size, in plain pages still
        {1920 * 1080 * 4, 1920 * 1080 * 4},    // a full-screen frame
        {3840 * 2160 * 4, 3840 * 2160 * 4},    // a 4K frame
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
