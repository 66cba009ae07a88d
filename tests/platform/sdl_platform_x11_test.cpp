// The SDL back-end on an X server with no window manager, where nobody but
// the program itself looks after its windows: the names a window carries,
// the density the desktop asks for, what its waits leave behind.
#include "platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "damage_watch.h"
#include "private_x_server.h"

namespace platform {
namespace {

TEST(SdlPlatformOnX11, NamesAWindowInEveryPropertyThatDesktopsRead) {
    // Task bars, window lists and switchers show a window's title: the
    // program's name once the application has one, never the caption.
    const struct {
        const char* application_title;  // null: none given
        std::string shown;
    } namings[] = {
        {"Крамплики", "Крамплики"},
        {nullptr, "Ворбилон"},
    };
    for (const auto& naming : namings) {
        SCOPED_TRACE(naming.shown);
        SdlPlatform system;
        if (naming.application_title) {
            system.set_application_title(naming.application_title);
        }
        SDL_Window* window = SDL_GetWindowFromID(system.create_window({"Ворбилон", {200, 100}, true, false}));
        ASSERT_TRUE(window);
        const std::string app_id = KRAMPLIKI_APP_ID;
        const struct {
            const char* property;
            const char* type;
            std::string bytes;
        } cases[] = {
            // Window lists, tools and older window managers read the old
            // properties: UTF-8 there, not the C library's locale.
            {"WM_NAME", "UTF8_STRING", naming.shown},
            {"WM_ICON_NAME", "UTF8_STRING", naming.shown},
            {"_NET_WM_NAME", "UTF8_STRING", naming.shown},
            // Docks match the window to the desktop entry by the class's
            // instance; switchers show the class itself (XFCE's Alt+Tab).
            {"WM_CLASS", "STRING", app_id + '\0' + naming.shown + '\0'},
        };
        for (const auto& c : cases) {
            const test::TextProperty property = test::text_property(window, c.property);
            EXPECT_EQ(property.type, c.type) << c.property;
            EXPECT_EQ(property.bytes, c.bytes) << c.property;
        }
    }
}

// The dialog's density is the desktop's setting, Xft.dpi of the X resources,
// read when it is asked for; the server's idea of the screen's physical size
// (Xvfb's is some 96 pixels per inch) never counts.
TEST(SdlPlatformOnX11, TakesTheDensityFromTheDesktopsResources) {
    const struct {
        std::optional<std::string> resources;
        int dpi;
    } cases[] = {
        {std::nullopt, 0},         {"Xcursor.size:\t24\n", 0},
        {"Xft.dpi:\t192\n", 192},  {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi: 120.6\n", 121}, {"Xft.dpi:\t0\n", 0},
        {"Xft.dpi:\t-96\n", 0},    {"Xft.dpi:\tlarge\n", 0},
    };
    // Asked before any window is made, as the dialog is scaled.
    SdlPlatform system;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resources.value_or("no resources"));
        test::set_root_resources(c.resources);
        EXPECT_EQ(system.screen_dpi(), c.dpi);
    }
    test::set_root_resources(std::nullopt);
}

// The back-end listens for RandR's news of screen changes, which SDL hands
// on only as system events, and SDL then makes one of every X event: its
// own wake-ups, the pointer's moves. None of those may reach the queue, each
// one a wake-up of the event loop for nothing.
TEST(SdlPlatformOnX11, AFullScreenWindowQueuesNoSystemEventThatIsNoScreenChange) {
    SdlPlatform system;
    SDL_Window* window = SDL_GetWindowFromID(system.create_window({"Ворбилон", {200, 100}, true, true}));
    ASSERT_TRUE(window);
    system.show_fullscreen(SDL_GetWindowID(window));
    test::send_unknown_message_then_move_pointer(test::x_window_id(window), {40, 30});
    bool moved = false;
    for (int tries = 0; tries < 200 && !moved; ++tries) {
        SDL_PumpEvents();
        moved = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) > 0;
        if (!moved) {
            SDL_Delay(10);
        }
    }
    ASSERT_TRUE(moved) << "the pointer's move never arrived";
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT), 0);
}

// A monitor whose mode changes while the screen keeps its size: RandR says
// so only with RRNotify, never with a screen change, and without a window
// manager nobody but the program fits the window to the monitor again.
TEST(SdlPlatformOnX11, AFullScreenWindowFollowsItsMonitorsNewModeWithoutAWindowManager) {
    SdlPlatform system;
    const WindowId id = system.create_window({"Ворбилон", {200, 100}, true, true});
    SDL_Window* window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window);
    system.show_fullscreen(id);
    ASSERT_EQ(system.window_bounds(id), (Rect{0, 0, 640, 480}));
    const Rect smaller{0, 0, 400, 300};
    test::set_primary_monitor("KRAMPLIKI-TEST", smaller);
    test::send_crtc_change(test::x_window_id(window));
    std::optional<Size> resized;
    for (int tries = 0; tries < 200 && !resized; ++tries) {
        Event event;
        while (!resized && system.poll_event(event)) {
            if (event.type == Event::Type::Resized && event.window == id) {
                resized = event.size;
            }
        }
        if (!resized) {
            SDL_Delay(10);
        }
    }
    test::remove_monitor("KRAMPLIKI-TEST");
    ASSERT_TRUE(resized) << "the window was not fitted to its monitor's new mode";
    EXPECT_EQ(*resized, (Size{smaller.w, smaller.h}));
}

// A compositor taking up the window's new size (mutter's) showed only part
// of the frame presented for it, the old frame's pixels below, until
// something else was drawn there: the window is presented whole once more a
// moment after its size changed, the loop waking for it with nothing else to do.
TEST(SdlPlatformOnX11, AWindowWhoseSizeChangedIsPresentedWholeAgainAMomentLater) {
    SdlPlatform system;
    const WindowId id = system.create_window({"Ворбилон", {200, 100}, true, true});
    SDL_Window* window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window);
    system.show_fullscreen(id);
    for (Event event; system.poll_event(event);) {
    }
    test::set_primary_monitor("KRAMPLIKI-TEST", {0, 0, 400, 300});
    test::send_crtc_change(test::x_window_id(window));
    bool resized = false;
    for (int tries = 0; tries < 200 && !resized; ++tries) {
        for (Event event; !resized && system.poll_event(event);) {
            resized = event.window == id && event.type == Event::Type::Resized;
        }
        if (!resized) {
            SDL_Delay(10);
        }
    }
    test::remove_monitor("KRAMPLIKI-TEST");
    ASSERT_TRUE(resized) << "the window was not fitted to its monitor's new mode";
    // The density is read from the server with a round trip: every event the
    // new size brought (the server's own exposure among them) is in by then,
    // and taken here.
    system.screen_dpi();
    for (Event event; system.poll_event(event);) {
    }
    // Nothing else happens now: the loop, asleep, must wake for the moment.
    const uint64_t give_up = system.now_ms() + 5000;
    bool exposed = false;
    while (!exposed && system.now_ms() < give_up) {
        system.wait_event(give_up);
        for (Event event; system.poll_event(event);) {
            exposed = exposed || (event.window == id && event.type == Event::Type::Exposed);
        }
    }
    EXPECT_TRUE(exposed) << "the window was not presented again after its new size";
}

// Fills `area` of the window's frame with one colour and presents it.
void present_filled(SdlPlatform& system, WindowId id, Rect area, uint32_t colour) {
    const FrameBuffer frame = system.frame_buffer(id);
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::fill_n(frame.canvas.row(y) + area.x, area.w, colour);
    }
    system.present(id, std::span(&area, 1));
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// mutter's compositor reads a window's damage as a bounding box and clears
// all of it when it paints: a present inside the box reported a moment
// before, which the server reports no more, and a paint after it, left the
// pixels unread (a hidden marker's question mark stayed on the screen). Once
// the loop has been quiet a moment, what was presented goes out again, and
// the compositor hears of it, the loop waking for it with nothing else to do.
TEST(SdlPlatformOnX11, PixelsPresentedInsideDamageNotYetReadArePresentedAgainOnceQuiet) {
    SdlPlatform system;
    const WindowId id = system.create_window({"Ворбилон", {200, 100}, false, false});
    SDL_Window* window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window);
    const Rect whole{0, 0, 200, 100};
    system.show_above(id, 0, whole);
    for (Event event; system.poll_event(event);) {
    }
    test::DamageWatch compositor(test::x_window_id(window));
    // The bug drawn near its slot, and reported.
    present_filled(system, id, whole, 0xFF40A040);
    std::vector<Rect> reported;
    for (int tries = 0; tries < 200 && reported.empty(); ++tries) {
        reported = compositor.reports();
        if (reported.empty()) {
            SDL_Delay(10);
        }
    }
    ASSERT_FALSE(reported.empty()) << "the server reported no damage";
    // The marker hidden inside that box, handled by the server (the colours
    // are read back over the back-end's connection) before the compositor
    // paints, as it now does.
    const Rect marker{60, 30, 40, 40};
    present_filled(system, id, marker, 0xFFE0E0E0);
    EXPECT_EQ(test::window_colours(window, {200, 100})[35 * 200 + 65], 0xE0E0E0u);
    ASSERT_TRUE(compositor.reports().empty()) << "the rig: damage inside the reported box was reported";
    compositor.clear();
    const uint64_t give_up = system.now_ms() + 3000;
    bool heard = false;
    while (!heard && system.now_ms() < give_up) {
        system.wait_event(give_up);
        for (Event event; system.poll_event(event);) {
        }
        for (const Rect& box : compositor.reports()) {
            heard = heard || contains(box, marker);
        }
    }
    EXPECT_TRUE(heard) << "the marker's pixels were never presented again";
}

// Whether the thread is blocked in poll(2) just now, as the kernel says.
bool blocked_in_poll(pid_t thread) {
    std::ifstream wchan("/proc/self/task/" + std::to_string(thread) + "/wchan");
    std::string where;
    std::getline(wchan, where);
    return where.find("poll") != std::string::npos;
}

// SDL's own wait wakes itself with a message to one of the program's
// windows, sent over a second connection of SDL's, for every event it reads
// while it waits; the game's window went right after the click that ended
// the game, and a server that handled the other connection later answered
// BadWindow. Here another client holds the server while the waiting loop is
// asked to close and the window is destroyed, so that nothing the loop sent
// meanwhile is handled while the window still exists.
TEST(SdlPlatformOnX11, AWaitEndedByAnEventSendsNothingThatOutlivesTheWindow) {
    testing::internal::CaptureStderr();
    bool closed = false;
    {
        SdlPlatform system;
        const WindowId id = system.create_window({"Ворбилон", {200, 100}, true, false});
        SDL_Window* window = SDL_GetWindowFromID(id);
        ASSERT_TRUE(window);
        system.show_above(id, 0, {10, 10, 200, 100});
        // Hidden again, so that the back-end's tear-down asks nothing of
        // the window destroyed under it.
        system.hide_window(id);
        for (Event event; system.poll_event(event);) {
        }
        const unsigned long x_window = test::x_window_id(window);
        test::OtherClient other;
        other.grab_server();
        const pid_t waiting = gettid();
        std::thread closer([&] {
            // Asked once the loop sleeps: the message must come in while it waits.
            for (int tries = 0; tries < 1000 && !blocked_in_poll(waiting); ++tries) {
                usleep(1000);
            }
            other.ask_to_close(x_window);
        });
        system.wait_event(std::nullopt);
        closer.join();
        for (Event event; system.poll_event(event);) {
            closed = closed || (event.type == Event::Type::CloseRequest && event.window == id);
        }
        other.destroy_window(x_window);
        other.ungrab_server();
        // The back-end goes: SDL closes its connections, and reads the
        // server's answers to all they sent.
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(closed) << "the wait did not end with the close";
    // Request 25 is SendEvent; the back-end's own go to the root window.
    EXPECT_EQ(printed.find("(request 25,"), std::string::npos) << printed;
}

}  // namespace
}  // namespace platform
