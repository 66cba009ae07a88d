/*
 * Claims the desktop for one running game with a file lock, and carries requests from later starts
 * over a Unix-domain socket. The environment is first turned into a lock path and a socket path,
 * which decide which starts meet. Taking the claim then either wins the lock and opens the socket,
 * or leaves a claim that can only send a request. The winner accepts connections on a thread of
 * its own, which works from a copy of the descriptor and not from the claim object. That thread
 * has to end before the descriptor is closed, and the lock is let go last.
 */
#include "platform/posix/desktop_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Bytes that stand for themselves in a file name; anything else becomes %XX.
std::string file_name_part(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A '/' would split the name into folders, so it becomes "%2F"; '%' is escaped as well
        // ("%25"), so two different texts never give the same name.
        if (byte > ' ' && byte < 0x7F && c != '/' && c != '%') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

// ":1.0" -> ":1": the screen after the display number names no other display.
std::string_view without_screen(std::string_view display) {
    const std::size_t colon = display.rfind(':');
    const std::size_t dot = display.rfind('.');
    // The dot counts only after the last colon, since a host name can hold dots too: "a.b:1" stays
    // whole, while "a.b:1.0" loses its ".0".
    if (colon != std::string_view::npos && dot != std::string_view::npos && dot > colon) {
        return display.substr(0, dot);
    }
    return display;
}

std::optional<std::string> set_and_not_empty(const EnvironmentLookup& env, const char* name) {
    std::optional<std::string> value = env(name);
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

sockaddr_un socket_address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);  // claim_place checked that it fits
    return address;
}

void set_timeout(int fd, int option, std::chrono::milliseconds timeout) {
    // Whole seconds and the rest in microseconds: 1500 ms gives 1 s and 500000 µs.
    const timeval tv{static_cast<time_t>(timeout.count() / 1000),
                     static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

// Bounds a single blocking read or write on a connection, and also how long ask_forward() keeps
// trying to connect.
constexpr auto io_timeout = std::chrono::milliseconds(1000);

// The listening socket at `path`, or -1. Whatever is at the path is left
// from a game that ended without removing it (we hold the lock), so it goes.
int listen_at(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // bind() fails on a path that already exists, even when no process listens there any more.
    unlink(path.c_str());
    const sockaddr_un address = socket_address(path);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads one request from an accepted connection: a line, within the limit
// and the time allowed, so that a peer that says nothing holds nobody up.
std::optional<ForwardRequest> read_request(int connection) {
    set_timeout(connection, SO_RCVTIMEO, io_timeout);
    std::string line;
    char buffer[forward_request_max];
    while (line.size() < forward_request_max && !line.ends_with('\n')) {
        // Asking only for the room left keeps the line within forward_request_max, and so within
        // the buffer.
        const ssize_t n = read(connection, buffer, forward_request_max - line.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(n));
    }
    // A line cut short by a time-out, a closed connection or the limit has no newline at its end,
    // and the parser turns it down for that.
    return parse_forward_request(line);
}

// Takes connections one after another, so `on_request` is never run twice at once; while it runs,
// further starts wait in the listen queue.
void answer_connections(int listen_fd, const std::function<void(const ForwardRequest&)>& on_request) {
    for (;;) {
        const int connection = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;  // shut down by stop_answering()
        }
        const std::optional<ForwardRequest> request = read_request(connection);
        close(connection);
        if (request) {
            on_request(*request);
        }
    }
}

// A write may take only part of the data, so the rest is offered again until nothing is left.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// DISPLAY ":1.0" with WAYLAND_DISPLAY "wayland-0" gives "x:1-wwayland-0"; an empty variable counts
// as one not set.
std::string desktop_name(const EnvironmentLookup& env) {
    std::string name;
    if (const std::optional<std::string> x = set_and_not_empty(env, "DISPLAY")) {
        name += "x" + file_name_part(without_screen(*x));
    }
    if (const std::optional<std::string> wayland = set_and_not_empty(env, "WAYLAND_DISPLAY")) {
        name += (name.empty() ? "w" : "-w") + file_name_part(*wayland);
    }
    return name.empty() ? "none" : name;
}

std::optional<ClaimPlace> claim_place(const EnvironmentLookup& env, std::string& error) {
    const UserFolder own = users_own_folder(env, absolute_path_variable(env, "TMPDIR").value_or("/tmp"));
    if (!own.refusal.empty()) {
        error = own.refusal;
        return std::nullopt;
    }
    const std::string stem = own.path + "/krampliki-" + desktop_name(env);
    ClaimPlace place{stem + ".lock", stem + ".socket"};
    // A name exactly as long as sun_path is refused too, because socket_address() also copies the
    // terminating zero.
    if (place.socket_path.size() >= sizeof(sockaddr_un::sun_path)) {
        error = place.socket_path + ": too long a name for a socket";
        return std::nullopt;
    }
    return place;
}

DesktopClaim DesktopClaim::take(const ClaimPlace& place) {
    // O_CLOEXEC matters for the lock: a program started from the game would otherwise inherit the
    // descriptor and keep the lock after the game has ended.
    const int fd = open(place.lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return unavailable();
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        DesktopClaim claim(held ? State::another_runs : State::unavailable);
        claim.socket_path_ = place.socket_path;
        return claim;
    }
    DesktopClaim claim(State::ours);
    claim.lock_fd_ = fd;
    claim.socket_path_ = place.socket_path;
    // This may be -1 when the socket cannot be opened; the claim is still ours, and answer() then
    // does nothing.
    claim.listen_fd_ = listen_at(place.socket_path);
    return claim;
}

DesktopClaim::DesktopClaim(DesktopClaim&& other) noexcept
    : state_(other.state_),
      lock_fd_(std::exchange(other.lock_fd_, -1)),
      listen_fd_(std::exchange(other.listen_fd_, -1)),
      socket_path_(std::move(other.socket_path_)),
      answering_(std::move(other.answering_)) {
    other.state_ = State::unavailable;
}

DesktopClaim& DesktopClaim::operator=(DesktopClaim&& other) noexcept {
    if (this != &other) {
        // Ends this claim's own thread first, since assigning to a std::thread that is still
        // joinable terminates the program.
        release();
        state_ = std::exchange(other.state_, State::unavailable);
        lock_fd_ = std::exchange(other.lock_fd_, -1);
        listen_fd_ = std::exchange(other.listen_fd_, -1);
        socket_path_ = std::move(other.socket_path_);
        answering_ = std::move(other.answering_);
    }
    return *this;
}

DesktopClaim::~DesktopClaim() { release(); }

void DesktopClaim::release() {
    // The thread goes first: closing the descriptor under it would leave it accepting on a number
    // the system may hand out again.
    stop_answering();
    if (listen_fd_ >= 0) {
        // Only the lock's holder removes the socket; a later game would
        // replace it anyway.
        unlink(socket_path_.c_str());
        close(listen_fd_);
        listen_fd_ = -1;
    }
    if (lock_fd_ >= 0) {
        // Closing the descriptor gives up the lock; the lock file itself stays, so later starts
        // all lock the same file.
        close(lock_fd_);
        lock_fd_ = -1;
    }
}

bool DesktopClaim::ask_forward(const ForwardRequest& request) const {
    if (state_ != State::another_runs) {
        return false;
    }
    // The running game listens from its first moments; a socket not there
    // yet, or refusing, is a game that took the lock an instant ago.
    const auto give_up = std::chrono::steady_clock::now() + io_timeout;
    const sockaddr_un address = socket_address(socket_path_);
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        set_timeout(fd, SO_SNDTIMEO, io_timeout);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const bool sent = write_all(fd, format_forward_request(request));
            close(fd);
            return sent;
        }
        // Kept before close(), which may change errno.
        const int failure = errno;
        close(fd);
        if ((failure != ENOENT && failure != ECONNREFUSED) || std::chrono::steady_clock::now() >= give_up) {
            return false;
        }
        // At 20 ms a pause, this makes some fifty tries at most before the second is over.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void DesktopClaim::answer(std::function<void(const ForwardRequest&)> on_request) {
    if (listen_fd_ < 0 || answering_.joinable()) {
        return;
    }
    answering_ =
        std::thread([fd = listen_fd_, on_request = std::move(on_request)] { answer_connections(fd, on_request); });
}

// Not to be called from within `on_request`, where the thread would wait for itself. The socket
// stays shut down afterwards, so a later answer() gets no more requests from it.
void DesktopClaim::stop_answering() {
    if (answering_.joinable()) {
        // Wakes the blocked accept, which then fails and ends the thread.
        shutdown(listen_fd_, SHUT_RDWR);
        answering_.join();
    }
}

}  // namespace platform
