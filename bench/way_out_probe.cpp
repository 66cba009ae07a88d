// Measures the way out of a running program, for tools/bench/run_benchmarks.sh:
//
//   way_out_probe <window> <pid> <command...>
//
// runs the command that ends the program (an xdotool call that lets go of
// the mouse button or presses Alt+F4), then watches the X server and the
// process. From the moment the command has finished, that is once its input
// has reached the server, it measures when the window left the screen (the
// server unmapped or destroyed it, or the top-level window holding it, as a
// window manager's frame would) and when the process ended. It also tells
// whether the window changed its size or place before it left: a visible
// jump in the last frame a child sees. A change of the stacking order alone
// (the window raised when the dialog above it goes) moves nothing and does
// not count.
// Prints "<ms until gone> <ms until the end> <moves before gone>", or a
// line on stderr and exit code 1 when either did not happen within 10 s.
// Dependencies: Xlib; Linux's pidfd_open (kernel 5.3).
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};
constexpr auto kPatience = std::chrono::seconds(10);

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The child of the root window that holds `window`: the window itself, or
// the frame a window manager put it in.
Window top_level(Display* display, Window window) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
            return window;
        }
        if (children) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            return window;
        }
        window = parent;
    }
}

int run(char** command) {
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <window> <pid> <command...>\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const auto pid = static_cast<pid_t>(std::strtol(argv[2], nullptr, 10));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "way_out_probe: cannot open the display\n");
        return 1;
    }
    const Window outer = top_level(display, window);
    XSelectInput(display, window, StructureNotifyMask);
    if (outer != window) {
        XSelectInput(display, outer, StructureNotifyMask);
    }
    XSync(display, False);
    // Where each watched window lies, to tell a move from a restacking.
    std::map<Window, Geometry> places;
    for (const Window watched : {window, outer}) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, watched, &attributes)) {
            places[watched] = {attributes.x, attributes.y, attributes.width, attributes.height};
        }
    }
    const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (process < 0) {
        std::perror("way_out_probe: pidfd_open");
        return 1;
    }

    if (run(argv + 3) != 0) {
        std::fprintf(stderr, "way_out_probe: %s failed\n", argv[3]);
        return 1;
    }
    const Clock::time_point start = Clock::now();
    std::optional<double> gone, ended;
    int moves = 0;
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {process, POLLIN, 0}};
    while ((!gone || !ended) && Clock::now() - start < kPatience) {
        while (!gone && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == UnmapNotify || event.type == DestroyNotify) {
                gone = ms_since(start);
            } else if (event.type == ConfigureNotify) {
                const XConfigureEvent& c = event.xconfigure;
                const Geometry now{c.x, c.y, c.width, c.height};
                Geometry& before = places[c.window];
                if (now != before) {
                    ++moves;
                    before = now;
                }
            }
        }
        if (!ended && poll(&fds[1], 1, 0) > 0) {
            ended = ms_since(start);
            // A window that outlives its process is destroyed by the server
            // with the connection; without a notice received before, the
            // process's end is when it left.
            if (!gone) {
                XSync(display, False);
                continue;
            }
        }
        poll(gone ? &fds[1] : fds, gone ? 1 : 2, 10);
    }
    if (!gone || !ended) {
        std::fprintf(stderr, "way_out_probe: within %lld s the window %s and the process %s\n",
                     static_cast<long long>(kPatience.count()), gone ? "left" : "stayed",
                     ended ? "ended" : "still ran");
        return 1;
    }
    std::printf("%.1f %.1f %d\n", *gone, *ended, moves);
    return 0;
}
