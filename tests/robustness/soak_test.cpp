// The soak: a long seeded random session on the headless back-end, every
// rule checked after every event (see random_player.h). About 100,000
// events; KRAMPLIKI_SOAK_EVENTS and KRAMPLIKI_SOAK_SEED override the length
// and the seed, and a failure names the seed to replay it with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "tests/robustness/random_player.h"

namespace {

constexpr uint32_t kDefaultSeed = 0x6b72616d;
constexpr long kDefaultEvents = 100000;

long FromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 0) : fallback;
}

TEST(Soak, EveryRuleHoldsAfterEveryEventOfALongRandomSession) {
    const auto seed = static_cast<uint32_t>(FromEnvironment("KRAMPLIKI_SOAK_SEED", kDefaultSeed));
    const long events = FromEnvironment("KRAMPLIKI_SOAK_EVENTS", kDefaultEvents);
    robustness::RandomPlayer soak(seed, events);
    soak.Run();
    ASSERT_TRUE(soak.failure.empty()) << soak.failure;
    const auto& c = soak.counts;
    std::cout << c.events << " events in " << c.sessions << " runs of the program; " << c.rounds << " rounds ended, "
              << c.played_again << " played again, " << c.finished << " finished; " << c.exit_clicks << " exit clicks, "
              << c.closes << " close commands, " << c.resizes << " size changes, " << c.finger_carries
              << " carries by finger\n";
    // A soak that never reached the dialog or a restart would have checked little.
    if (events >= kDefaultEvents / 10) {
        EXPECT_GT(c.played_again, 0);
        EXPECT_GT(c.finished, 0);
        EXPECT_GT(c.sessions, 1);
        EXPECT_GT(c.resizes, 0);
        EXPECT_GT(c.finger_carries, 0);
    }
}

}  // namespace
