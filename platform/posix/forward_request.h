// What a second start of the game on the same desktop says to the running
// game: "come forward", with the start-up id the launcher gave the second
// start, if any. One line of text over the running game's local socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ForwardRequest {
    // The launcher's start-up notification id (DESKTOP_STARTUP_ID), which
    // carries the time of the click that started the program; empty when
    // the second start had none.
    std::string startup_id;

    bool operator==(const ForwardRequest&) const = default;
};

// The longest line either side writes or reads, newline included.
inline constexpr std::size_t forward_request_max = 512;

// The line for `request`. A start-up id that could not be sent safely
// (too long, spaces, quotes, control bytes) is left out.
std::string format_forward_request(const ForwardRequest& request);

// The request in `line` (everything read, newline included), or nullopt
// when it is anything else: another verb, a malformed id, no newline.
std::optional<ForwardRequest> parse_forward_request(std::string_view line);

// The X server time at the end of a start-up id ("..._TIME<digits>"), which
// the window manager compares with the last input it saw; nullopt when the
// id carries none.
std::optional<uint32_t> startup_id_time(std::string_view startup_id);

}  // namespace platform
