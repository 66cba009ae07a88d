// The time of a system's event on the program's clock. SDL and Windows
// stamp their events with the low 32 bits of the very clock `now_ms` reads
// in full (SDL_GetTicks, GetMessageTime); a stamp is a moment old at most,
// so it lies in the last 2^32 milliseconds before `now`.
#pragma once

#include <cstdint>

namespace platform {

inline uint64_t widen_event_time(uint32_t stamp, uint64_t now) {
    constexpr uint64_t round = uint64_t{1} << 32;
    const uint64_t in_this_round = (now & ~(round - 1)) | stamp;
    if (in_this_round <= now) {
        return in_this_round;
    }
    // From the round before; or, a stamp ahead of the clock, now.
    return now >= round ? in_this_round - round : now;
}

}  // namespace platform
