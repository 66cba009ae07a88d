// Process entry of the Linux program: a second start on a desktop where the
// game already runs brings that game forward and ends; otherwise starts the
// SDL back-end and runs the program on it. The program reports its own
// errors through the platform; only a back-end that cannot start at all (no
// display) ends up here, on stderr, since there is nothing to show a box on.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/posix/desktop_claim.h"
#include "platform/sdl/sdl_platform.h"

namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The lock of this desktop's game; without a private place for it the game
// runs on its own, as it would with no other game around.
platform::DesktopClaim claim_desktop() {
    std::string error;
    const std::optional<platform::ClaimPlace> place = platform::claim_place(environment, error);
    if (!place) {
        std::fprintf(stderr, "krampliki: a second start will not find this game: %s\n", error.c_str());
        return platform::DesktopClaim::unavailable();
    }
    return platform::DesktopClaim::take(*place);
}

}  // namespace

int main() {
    platform::DesktopClaim claim = claim_desktop();
    if (claim.state() == platform::DesktopClaim::State::another_runs) {
        const platform::ForwardRequest request{environment("DESKTOP_STARTUP_ID").value_or("")};
        // A game that holds the lock but cannot be reached is stuck; this
        // start then goes on as a game of its own rather than show nothing.
        if (claim.ask_forward(request)) {
            return 0;
        }
        std::fprintf(stderr, "krampliki: the running game does not answer; starting another\n");
    }
    try {
        platform::SdlPlatform platform;
        platform.answer_second_starts(std::move(claim));
        return platform::program_main(platform);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "krampliki: %s\n", e.what());
        return 1;
    }
}
