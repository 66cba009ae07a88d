// Presenting a window's frames to an X server with core image requests.
//
// The frame lives in the program's own memory (huge pages when it is large)
// and each present sends the changed rectangles with XPutImage, which hands
// the pixels to the server over the connection, as any bare Xlib program
// does. Against SDL's window surface, a shared-memory image, this saves at
// start-up both sides' first touch of a fresh segment, page by page in the
// program and again in the X server, which on virtual machines costs more
// than sending the pixels (the README's Performance section has the
// figures). A present also need not
// wait for the server: XPutImage has copied the pixels out when it returns,
// so composing may go on at once.
#pragma once

#include <memory>
#include <span>

#include "platform/platform.h"

namespace platform {

struct X11Window;  // x11_window.h

class X11Frame {
public:
    // Null when the window's visual does not take pixels as the frame holds
    // them (32 bits, 0x00RRGGBB): the caller then presents another way (the
    // SDL back-end through SDL's window surface).
    static std::unique_ptr<X11Frame> open(const X11Window& window);
    ~X11Frame();
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    // The buffer to compose into at `size` (the window's size in pixels);
    // fresh when it was made anew: the first time, and after a size change.
    FrameBuffer acquire(Size size);
    // Sends the rectangles of the buffer to the window, clipped to it, and
    // flushes them to the server. A whole frame takes away the Exposes of the
    // window that the server made before it took the frame.
    void present(std::span<const Rect> dirty);

private:
    struct Connection;
    explicit X11Frame(std::unique_ptr<Connection> connection);
    void drop_image();

    std::unique_ptr<Connection> x_;
    Bitmap frame_;
};

}  // namespace platform
