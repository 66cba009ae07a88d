// Process entry of the Linux program: starts the SDL back-end and runs the
// program on it. The program reports its own errors through the platform;
// only a back-end that cannot start at all (no display) ends up here, on
// stderr, since there is nothing to show a box on.
#include <cstdio>
#include <exception>

#include "platform/sdl/sdl_platform.h"

int main() {
    try {
        platform::SdlPlatform platform;
        return platform::program_main(platform);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "krampliki: %s\n", e.what());
        return 1;
    }
}
