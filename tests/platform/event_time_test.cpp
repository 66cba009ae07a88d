// A system's 32-bit event stamp put back on the program's 64-bit clock.
#include <gtest/gtest.h>

#include "platform/event_time.h"

namespace {

// For a stamp of 0xFFFFFFF0 at 3 * round + 8, the low bits of now are 8, below the stamp, so it
// belongs to the round before: 3 * round - 16. The first round has none before it, so 1300 at 1200
// gives 1200.
TEST(EventTime, AStampIsTheLatestMomentWithThoseLowBitsNotAfterNow) {
    constexpr uint64_t round = uint64_t{1} << 32;
    const struct {
        const char* what;
        uint32_t stamp;
        uint64_t now;
        uint64_t time;
    } cases[] = {
        {"in the clock's first round", 1000, 1200, 1000},
        {"taken at this very moment", 1200, 1200, 1200},
        {"in a later round", 5, 3 * round + 40, 3 * round + 5},
        {"before the low bits wrapped", 0xFFFFFFF0u, 3 * round + 8, 3 * round - 16},
        {"ahead of the clock, in its first round", 1300, 1200, 1200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::widen_event_time(c.stamp, c.now), c.time) << c.what;
    }
}

}  // namespace
