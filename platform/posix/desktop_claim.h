// One game per user and desktop on Linux. The first start takes a lock on a
// file in a folder only its user can reach and listens on a socket beside
// it; a later start on the same desktop finds the lock taken, asks the
// running game forward through the socket and ends without showing
// anything. The lock is the kernel's (flock): it goes with the process
// however the process ends, so nothing a crash leaves behind blocks a
// start. The desktop is the pair DISPLAY and WAYLAND_DISPLAY: games on other
// displays, or of other users, never meet.
// Dependencies: POSIX files, flock, Unix-domain sockets, threads.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/posix/forward_request.h"
#include "platform/posix/user_folder.h"

namespace platform {

// The desktop as a name fit for a file: "x" and the X display, "w" and the
// Wayland display, each when set, with the screen number of the X display
// left out (":1" and ":1.0" are the same display).
std::string desktop_name(const EnvironmentLookup& env);

// The lock file and the socket of the game on this desktop.
struct ClaimPlace {
    std::string lock_path;
    std::string socket_path;
};

// Both beside each other in the user's own folder (users_own_folder, under
// TMPDIR when that is absolute, else under /tmp). Nullopt, with the reason in `error`, when neither is
// private or the socket's name would not fit.
std::optional<ClaimPlace> claim_place(const EnvironmentLookup& env, std::string& error);

class DesktopClaim {
public:
    enum class State { ours, another_runs, unavailable };

    // Takes the lock, and when it is ours starts listening at once, so that
    // a second start in the same moment finds the game.
    static DesktopClaim take(const ClaimPlace& place);
    // No lock to be had: the game runs on its own.
    static DesktopClaim unavailable() { return DesktopClaim(State::unavailable); }

    DesktopClaim(DesktopClaim&& other) noexcept;
    DesktopClaim& operator=(DesktopClaim&& other) noexcept;
    DesktopClaim(const DesktopClaim&) = delete;
    DesktopClaim& operator=(const DesktopClaim&) = delete;
    ~DesktopClaim();

    State state() const { return state_; }

    // For another_runs: asks the running game forward. False when it cannot
    // be reached within about a second.
    bool ask_forward(const ForwardRequest& request) const;

    // For ours: answers second starts on a thread of its own, handing every
    // well-formed request to `on_request` there, until stop_answering().
    void answer(std::function<void(const ForwardRequest&)> on_request);
    void stop_answering();

private:
    explicit DesktopClaim(State state) : state_(state) {}
    void release();

    State state_;
    int lock_fd_ = -1;
    int listen_fd_ = -1;
    std::string socket_path_;
    std::thread answering_;
};

}  // namespace platform
