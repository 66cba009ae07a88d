// The frame buffer of one SDL window and how it reaches the screen.
//
// On an X server whose visual takes the frame's pixels as they are (every
// usual one), the frame is the program's own and goes out with core image
// requests: see platform/x11/x11_present.h. Elsewhere (SDL on Wayland, an unusual
// visual) SDL's window surface serves. Where it has the frame's pixel
// layout (ARGB8888, or RGB888: the same bytes with alpha ignored), the
// widget layer composes straight into it, and presenting is only
// SDL_UpdateWindowSurfaceRects. A surface of any other layout gets a Bitmap
// to compose into, converted rectangle by rectangle at each present.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

#include "platform/platform.h"
#include "platform/x11/x11_present.h"

namespace platform {

class WindowFrame {
public:
    // The buffer to compose into, at the window's current size; fresh when
    // it was made anew (the first frame, or a new size). Throws
    // std::runtime_error, with SDL's reason, when SDL has no surface for the
    // window: nothing could ever be shown in it.
    FrameBuffer acquire(SDL_Window* window);
    // Puts the rectangles of the buffer last acquired on the screen, clipped
    // to it. Returns false when SDL replaced the window's surface in between
    // (its size changed), so that what was composed is gone; an error of
    // SDL's own shows nothing and is not retried.
    bool present(SDL_Window* window, std::span<const Rect> dirty);

private:
    // Whether `surface` is still the one last acquired. SDL often makes the
    // surface of a new size at the very addresses of the old one, so its
    // size has to match too.
    bool is_acquired(const SDL_Surface* surface) const;

    bool x11_tried_ = false;
    std::unique_ptr<X11Frame> x11_;   // when the window is presented through Xlib
    SDL_Surface* surface_ = nullptr;  // SDL's, for as long as it keeps it
    void* pixels_ = nullptr;          // the surface's pixels when acquired
    Size size_;                       // and its size
    Bitmap converted_;                // only for surfaces of another layout
};

// Copies `rect` of `frame` into `surface`, converting it to the surface's
// pixel format. `rect` must lie inside both.
void convert_into_surface(const Bitmap& frame, SDL_Surface* surface, const Rect& rect);

}  // namespace platform
