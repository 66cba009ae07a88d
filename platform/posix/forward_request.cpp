#include "platform/posix/forward_request.h"

#include <charconv>
#include <limits>

namespace platform {

namespace {

constexpr std::string_view verb = "forward";

// Start-up ids are printable ASCII by convention. Spaces, quotes and
// backslashes would need quoting in the "remove" message the running game
// sends back to the launcher, so an id carrying them is not accepted.
bool is_safe_startup_id(std::string_view id) {
    if (id.empty() || id.size() > forward_request_max - verb.size() - 2) {
        return false;
    }
    for (const char c : id) {
        if (c <= ' ' || c > '~' || c == '"' || c == '\\') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string format_forward_request(const ForwardRequest& request) {
    std::string line(verb);
    if (is_safe_startup_id(request.startup_id)) {
        line += ' ';
        line += request.startup_id;
    }
    line += '\n';
    return line;
}

std::optional<ForwardRequest> parse_forward_request(std::string_view line) {
    if (line.size() > forward_request_max || !line.ends_with('\n')) {
        return std::nullopt;
    }
    line.remove_suffix(1);
    if (!line.starts_with(verb)) {
        return std::nullopt;
    }
    line.remove_prefix(verb.size());
    if (line.empty()) {
        return ForwardRequest{};
    }
    if (line.front() != ' ' || !is_safe_startup_id(line.substr(1))) {
        return std::nullopt;
    }
    return ForwardRequest{std::string(line.substr(1))};
}

std::optional<uint32_t> startup_id_time(std::string_view startup_id) {
    constexpr std::string_view marker = "_TIME";
    const std::size_t at = startup_id.rfind(marker);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = startup_id.substr(at + marker.size());
    uint64_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    // Time 0 is X's "current time": no time at all.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || time == 0 ||
        time > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(time);
}

}  // namespace platform
