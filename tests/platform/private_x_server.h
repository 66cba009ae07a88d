// A private X server (Xvfb, no window manager) for the tests of the SDL
// back-end's X11 parts, and what those tests read from it.
//
// The server starts before the first test of the program that links this,
// on a display number it picks itself (so such programs run side by side),
// DISPLAY names it, and it stops after the last test. Needs Xvfb
// (tools/install-deps.sh installs it). Xlib stays inside the .cpp: its
// macros (None, Bool, Status) break other headers.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::test {

// The 24-bit colours the window shows in its top-left `size`, row after
// row, as the server holds them once every request sent before has been
// handled.
std::vector<uint32_t> window_colours(SDL_Window* window, Size size);

struct TextProperty {
    std::string type;   // the name of its type, as UTF8_STRING
    std::string bytes;  // its 8-bit value
};
// A property of the window with 8-bit values; an empty type when it is not set.
TextProperty text_property(SDL_Window* window, const char* name);

// The X window behind an SDL window.
unsigned long x_window_id(SDL_Window* window);

// Moves the pointer to that point of the screen, through a connection of
// its own, as another client (xdotool) does.
void move_pointer(Point screen);

// Asks the X window to close as a window manager does (WM_DELETE_WINDOW),
// through a connection of its own: callable from any thread.
void ask_to_close(unsigned long x_window);

// Sends the X window a client message of a type nobody knows, then moves the
// pointer to `screen`, both through one connection of its own, so that the
// message reaches the window before the move does.
void send_unknown_message_then_move_pointer(unsigned long x_window, Point screen);

// Makes RandR list a monitor of that name at `area` of the screen, primary
// (as `xrandr --setmonitor` does), or takes it off the list again; the
// screen keeps its size.
void set_primary_monitor(const char* name, Rect area);
void remove_monitor(const char* name);

// Tells the X window, as the server tells a window that asked for RandR's
// news, that a CRTC changed (RRNotify): a monitor's mode, with the screen's
// size unchanged.
void send_crtc_change(unsigned long x_window);

// Another client of the server, with a connection of its own for as long as
// it lives: a window of another program over the game's, or the part of a
// window manager that the game's requests go to.
class OtherClient {
public:
    OtherClient();
    ~OtherClient();
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Maps a window of its own at `bounds`: without a window manager, over
    // every other window.
    unsigned long map_window(Rect bounds);
    // The root window's children, bottom to top, and the window with the
    // keyboard, as the server holds them now.
    std::vector<unsigned long> stacking();
    unsigned long focus();
    // Takes the root window's redirection, as a window manager does, and
    // lists `supported` in the root's _NET_SUPPORTED, in that order, until
    // the client goes.
    void act_as_window_manager(const std::vector<std::string>& supported);

    struct Message {
        std::string type;
        unsigned long window = 0;
        int format = 0;
        std::string bytes;        // format 8: the 20 bytes
        std::vector<long> longs;  // format 32: the 5 values
    };
    // The client messages sent to the root window (to a window manager, or
    // to every client listening to the root's properties) from the client's
    // start on, once `enough` holds for them or `timeout` has passed.
    std::vector<Message> root_messages(const std::function<bool(const std::vector<Message>&)>& enough,
                                       int timeout_ms = 2000);

    // Holds the server for this client alone (XGrabServer): until it lets
    // go, the server handles no request of another client, though this
    // client's requests still send their events to every client.
    void grab_server();
    // Lets go of the server, once it has handled this client's requests.
    void ungrab_server();
    // Asks the X window to close as a window manager does (WM_DELETE_WINDOW),
    // and waits until the server has sent the message.
    void ask_to_close(unsigned long x_window);
    // Destroys a window of any client, as X lets every client do.
    void destroy_window(unsigned long x_window);

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

// Sets the X resources as xrdb does (the root window's RESOURCE_MANAGER),
// through a connection of its own; nullopt removes them.
void set_root_resources(const std::optional<std::string>& resources);

}  // namespace platform::test
