// See private_x_server.h.
#include "private_x_server.h"

#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// Runs a private Xvfb server for the test program and lets tests see and change its state from
// outside the code under test. The environment registered at static initialisation starts the
// server and sets DISPLAY before the first test, and later connections find the server through
// that variable. Functions given an SDL_Window read over SDL's own connection, while the others
// use a separate one, so the server treats them as another program. Xlib queues requests, so those
// that change something are followed by XSync or XCloseDisplay, which sends them and waits for the
// server to process them.
extern char** environ;

namespace platform::test {

namespace {

class PrivateXServer : public testing::Environment {
public:
    void SetUp() override {
        int pipe_ends[2];
        ASSERT_EQ(pipe(pipe_ends), 0);
        // -displayfd: the server picks a free display and writes its number
        // once it takes connections. -noreset: it would otherwise start
        // over whenever the last client leaves, as each test's does, and
        // turn away the next test's connection meanwhile. Its chatter is of
        // no use here.
        const std::string fd = std::to_string(pipe_ends[1]);
        const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen",  "0",
                              "640x480x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child inherits the write end under the same number that argv names, and has no use
        // for the read end.
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With this copy closed, a server that dies early leaves the pipe without a writer: read()
        // returns 0 and the loop below ends at once instead of waiting out its timeout.
        close(pipe_ends[1]);
        if (spawned != 0) {
            close(pipe_ends[0]);
            // After a failed spawn the value of pid_ is unspecified, and TearDown would send a
            // signal to whatever it held.
            pid_ = 0;
            FAIL() << "Xvfb cannot be started (tools/install-deps.sh installs it)";
        }
        std::string number;
        pollfd ready{pipe_ends[0], POLLIN, 0};
        char c = 0;
        // Reads byte by byte up to the newline, so "99\n" leaves "99" in number. The 10 s limit
        // applies to each byte, not to the whole line.
        while (poll(&ready, 1, 10'000) == 1 && read(pipe_ends[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(pipe_ends[0]);
        ASSERT_EQ(c, '\n') << "Xvfb gave no display number within 10 s";
        // The last argument replaces a DISPLAY inherited from the user's session, so the tests'
        // windows do not open there.
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waits until the server is really gone, and collects its exit status so that no
            // zombie process remains.
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = 0;
};

// Registered before main() runs, because gtest must know its environments before RUN_ALL_TESTS.
// gtest owns the object and deletes it; the variable exists only for its initialiser.
[[maybe_unused]] testing::Environment* const x_server = testing::AddGlobalTestEnvironment(new PrivateXServer);

struct XWindow {
    Display* display = nullptr;
    Window window = 0;
};

// For a window that is not X11's, records a test failure and returns a null display, which callers
// must check before any Xlib call.
XWindow x_window_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL rejects the query unless the structure first states the version it was compiled for.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        ADD_FAILURE() << "not an X11 window";
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

}  // namespace

// Colours come row by row as 0xRRGGBB: in an area 40 wide, the pixel at (3, 2) has index 2 * 40 +
// 3 = 83. The window must be viewable and the area lie inside it, or the server answers XGetImage
// with an error. The result is empty if there is no image.
std::vector<uint32_t> window_colours(SDL_Window* window, Size size) {
    const XWindow x = x_window_of(window);
    std::vector<uint32_t> colours;
    if (!x.display) {
        return colours;
    }
    XImage* image = XGetImage(x.display, x.window, 0, 0, static_cast<unsigned>(size.w), static_cast<unsigned>(size.h),
                              AllPlanes, ZPixmap);
    if (!image) {
        return colours;
    }
    for (int y = 0; y < size.h; ++y) {
        for (int x_ = 0; x_ < size.w; ++x_) {
            colours.push_back(static_cast<uint32_t>(XGetPixel(image, x_, y)) & 0xFFFFFFu);
        }
    }
    XDestroyImage(image);
    return colours;
}

TextProperty text_property(SDL_Window* window, const char* name) {
    const XWindow x = x_window_of(window);
    TextProperty property;
    if (!x.display) {
        return property;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // The length 1024 counts 32-bit units, so at most 4096 bytes are read and a longer text is
    // cut. An absent property still gives Success, but with type 0; that and any format other than
    // 8 leave the result empty.
    if (XGetWindowProperty(x.display, x.window, XInternAtom(x.display, name, False), 0, 1024, False, AnyPropertyType,
                           &type, &format, &count, &left, &data) == Success &&
        type != 0 && format == 8) {
        char* type_name = XGetAtomName(x.display, type);
        property.type = type_name;
        XFree(type_name);
        // Assigned by count, not as a C string, so zero bytes between the parts of a list are
        // kept.
        property.bytes.assign(reinterpret_cast<const char*>(data), count);
    }
    // Outside the branch above, since Xlib may also return data for a property of another format.
    if (data) {
        XFree(data);
    }
    return property;
}

unsigned long x_window_id(SDL_Window* window) { return x_window_of(window).window; }

namespace {

// Sends what `requests` asks through a connection of its own, as another
// client of the server would.
template <class Requests>
void as_another_client(Requests requests) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        ADD_FAILURE() << "no second connection to the X server";
        return;
    }
    requests(display);
    XCloseDisplay(display);  // sends what is still queued
}

void send_client_message(Display* display, unsigned long x_window, const char* type, long first_value) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = x_window;
    message.xclient.message_type = XInternAtom(display, type, False);
    message.xclient.format = 32;
    // Format 32 data are C longs in Xlib, even where a long has 64 bits.
    message.xclient.data.l[0] = first_value;
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    XSendEvent(display, x_window, False, NoEventMask, &message);
}

void warp_pointer(Display* display, Point screen) {
    // No source window makes the move unconditional, and the root as destination makes the
    // coordinates absolute on the screen.
    XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, screen.x, screen.y);
}

}  // namespace

void move_pointer(Point screen) {
    as_another_client([&](Display* display) { warp_pointer(display, screen); });
}

void ask_to_close(unsigned long x_window) {
    as_another_client([&](Display* display) {
        const auto delete_window = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        send_client_message(display, x_window, "WM_PROTOCOLS", delete_window);
    });
}

// Both requests go through one connection, which keeps their order: once the pointer's motion is
// seen, the unknown message has already been delivered.
void send_unknown_message_then_move_pointer(unsigned long x_window, Point screen) {
    as_another_client([&](Display* display) {
        send_client_message(display, x_window, "KRAMPLIKI_TEST_UNKNOWN", 0);
        warp_pointer(display, screen);
    });
}

void set_root_resources(const std::optional<std::string>& resources) {
    as_another_client([&](Display* display) {
        const Atom property = XInternAtom(display, "RESOURCE_MANAGER", False);
        // An empty string and no value differ: the first leaves an empty property, the second
        // removes it. Xlib reads this property when a connection opens, so connections already
        // open keep the old string.
        if (resources) {
            XChangeProperty(display, DefaultRootWindow(display), property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(resources->data()),
                            static_cast<int>(resources->size()));
        } else {
            XDeleteProperty(display, DefaultRootWindow(display), property);
        }
        XSync(display, False);
    });
}

void set_primary_monitor(const char* name, Rect area) {
    as_another_client([&](Display* display) {
        // A monitor with no outputs: an area of the screen that exists by name only, until
        // remove_monitor is given the same name.
        XRRMonitorInfo* monitor = XRRAllocateMonitor(display, 0);
        monitor->name = XInternAtom(display, name, False);
        monitor->primary = True;
        monitor->x = area.x;
        monitor->y = area.y;
        monitor->width = area.w;
        monitor->height = area.h;
        // Physical size in millimetres at 4 pixels each, about 102 dpi: a width of 640 gives 160
        // mm.
        monitor->mwidth = area.w / 4;
        monitor->mheight = area.h / 4;
        XRRSetMonitor(display, DefaultRootWindow(display), monitor);
        XRRFreeMonitors(monitor);
        XSync(display, False);
    });
}

void remove_monitor(const char* name) {
    as_another_client([&](Display* display) {
        XRRDeleteMonitor(display, DefaultRootWindow(display), XInternAtom(display, name, False));
        XSync(display, False);
    });
}

void send_crtc_change(unsigned long x_window) {
    as_another_client([&](Display* display) {
        int event_base = 0, error_base = 0;
        if (!XRRQueryExtension(display, &event_base, &error_base)) {
            ADD_FAILURE() << "the X server has no RandR";
            return;
        }
        XEvent news{};
        // The server assigns extension event numbers at run time, so the type is relative to the
        // base: with a base of 89, RRNotify (1) is event 90.
        news.xany.type = event_base + RRNotify;
        news.xany.window = x_window;
        auto& change = reinterpret_cast<XRRCrtcChangeNotifyEvent&>(news);
        // The remaining fields stay zero from the initialiser, so the event says that a CRTC
        // changed but carries no real mode or size.
        change.subtype = RRNotify_CrtcChange;
        XSendEvent(display, x_window, False, NoEventMask, &news);
    });
}

struct OtherClient::Connection {
    Display* display = nullptr;
    Window root = 0;
    std::vector<Window> windows;
    bool manages = false;
    std::vector<Message> messages;
};

// If the connection fails, display stays null and the other methods do nothing or return empty
// values, so a test fails without crashing.
OtherClient::OtherClient() : x_(std::make_unique<Connection>()) {
    x_->display = XOpenDisplay(nullptr);
    if (!x_->display) {
        ADD_FAILURE() << "no second connection to the X server";
        return;
    }
    x_->root = DefaultRootWindow(x_->display);
    // What is sent to the root for its property listeners (the launchers'
    // start-up notification) reaches this client too.
    XSelectInput(x_->display, x_->root, PropertyChangeMask);
    XSync(x_->display, False);
}

OtherClient::~OtherClient() {
    if (!x_->display) {
        return;
    }
    if (x_->manages) {
        // A root property outlives the connection that set it; left behind, it would tell later
        // tests that a window manager is running.
        XDeleteProperty(x_->display, x_->root, XInternAtom(x_->display, "_NET_SUPPORTED", False));
    }
    XCloseDisplay(x_->display);  // its windows and its redirection go with it
}

unsigned long OtherClient::map_window(Rect bounds) {
    if (!x_->display) {
        return 0;
    }
    const Window window =
        XCreateSimpleWindow(x_->display, x_->root, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                            static_cast<unsigned>(bounds.h), 0, 0, WhitePixel(x_->display, DefaultScreen(x_->display)));
    XMapRaised(x_->display, window);
    // Once this returns, the server has mapped the window, so other connections see it too.
    XSync(x_->display, False);
    x_->windows.push_back(window);
    return window;
}

std::vector<unsigned long> OtherClient::stacking() {
    std::vector<unsigned long> order;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (x_->display && XQueryTree(x_->display, x_->root, &root, &parent, &children, &count)) {
        // XQueryTree lists children from bottom to top, so the last entry is the topmost window.
        order.assign(children, children + count);
    }
    if (children) {
        XFree(children);
    }
    return order;
}

// Besides a window's id, the result can be 0 (no focus, or no connection) or 1 (PointerRoot, focus
// follows the pointer).
unsigned long OtherClient::focus() {
    Window focused = 0;
    int revert = 0;
    if (x_->display) {
        XGetInputFocus(x_->display, &focused, &revert);
    }
    return focused;
}

void OtherClient::act_as_window_manager(const std::vector<std::string>& supported) {
    if (!x_->display) {
        return;
    }
    // A new mask replaces the old one, so PropertyChangeMask is repeated to keep the root's
    // messages coming. The server grants redirection to one client at a time. From here on, other
    // clients' requests to map ordinary top-level windows arrive as events, which root_messages
    // drops, so those windows stay unmapped.
    XSelectInput(x_->display, x_->root, PropertyChangeMask | SubstructureRedirectMask);
    std::vector<Atom> atoms;
    for (const std::string& name : supported) {
        atoms.push_back(XInternAtom(x_->display, name.c_str(), False));
    }
    // A format 32 property is passed as an array of longs, which is what Atom is.
    XChangeProperty(x_->display, x_->root, XInternAtom(x_->display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
    XSync(x_->display, False);
    x_->manages = true;
}

std::vector<OtherClient::Message> OtherClient::root_messages(
    const std::function<bool(const std::vector<Message>&)>& enough, int timeout_ms) {
    if (!x_->display) {
        return {};
    }
    // Messages from earlier calls are kept and counted by `enough`. The timeout adds up only the
    // sleeps: 50 ms allows five rounds, and 0 reads nothing new. On timeout the caller gets what
    // has arrived and must check it.
    for (int waited = 0; !enough(x_->messages) && waited < timeout_ms; waited += 10) {
        XSync(x_->display, False);
        while (XPending(x_->display) > 0) {
            XEvent event{};
            XNextEvent(x_->display, &event);
            if (event.type != ClientMessage) {
                continue;
            }
            Message message;
            char* type = XGetAtomName(x_->display, event.xclient.message_type);
            message.type = type ? type : "";
            if (type) {
                XFree(type);
            }
            message.window = event.xclient.window;
            message.format = event.xclient.format;
            if (message.format == 8) {
                // Takes all 20 bytes, zero padding included. A longer text comes in pieces, so 45
                // bytes need three messages, and the caller joins them.
                message.bytes.assign(event.xclient.data.b, sizeof event.xclient.data.b);
            } else if (message.format == 32) {
                message.longs.assign(event.xclient.data.l, event.xclient.data.l + 5);
            }
            x_->messages.push_back(std::move(message));
        }
        if (!enough(x_->messages)) {
            usleep(10'000);
        }
    }
    return x_->messages;
}

// Until ungrab_server, the server handles no other connection's requests. The free functions that
// open their own connection would block then, and hang the test if called from the thread that
// must ungrab; this class's own methods still work.
void OtherClient::grab_server() {
    if (x_->display) {
        XGrabServer(x_->display);
        XSync(x_->display, False);
    }
}

void OtherClient::ungrab_server() {
    if (x_->display) {
        XUngrabServer(x_->display);
        XSync(x_->display, False);
    }
}

// Unlike the free function of this name, this uses the existing connection and so also works while
// the server is grabbed.
void OtherClient::ask_to_close(unsigned long x_window) {
    if (x_->display) {
        const auto delete_window = static_cast<long>(XInternAtom(x_->display, "WM_DELETE_WINDOW", False));
        send_client_message(x_->display, x_window, "WM_PROTOCOLS", delete_window);
        XSync(x_->display, False);
    }
}

void OtherClient::destroy_window(unsigned long x_window) {
    if (x_->display) {
        // X lets a client destroy another's window; the owner's later requests that name it then
        // fail with BadWindow.
        XDestroyWindow(x_->display, x_window);
        XSync(x_->display, False);
    }
}

}  // namespace platform::test
