// See sdl_present.h for how a frame reaches an SDL window.
#include "platform/sdl/sdl_present.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pixel_memory.h"
#include "platform/present_rects.h"
#include "platform/sdl/sdl_x11_info.h"

namespace platform {

namespace {

bool same_layout_as_frame(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && surface->pitch % 4 == 0;
}

}  // namespace

FrameBuffer WindowFrame::acquire(SDL_Window* window) {
    if (!x11_tried_) {
        x11_tried_ = true;
        if (const std::optional<X11Window> x = x11_window(window)) {
            x11_ = X11Frame::open(*x);
        }
    }
    if (x11_) {
        Size size;
        SDL_GetWindowSizeInPixels(window, &size.w, &size.h);
        return x11_->acquire(size);
    }
    // SDL hands back its cached surface, and makes a new one itself after
    // the window's size has changed.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        // Nothing the game draws could ever be seen: better to end with the
        // reason than to idle before an empty window.
        const char* reason = SDL_GetError();
        throw std::runtime_error(std::string("cannot draw into the window on the \"") + SDL_GetCurrentVideoDriver() +
                                 "\" display: " + (reason && *reason ? reason : "it offers no window surface"));
    }
    const bool fresh = !is_acquired(surface);
    surface_ = surface;
    pixels_ = surface->pixels;
    size_ = {surface->w, surface->h};
    if (same_layout_as_frame(surface)) {
        converted_ = Bitmap();
        if (fresh) {
            // A new surface, touched for the first time by the compositor:
            // backed in one go, not page by page.
            pixel_memory::back_now(surface->pixels, static_cast<size_t>(surface->h) * surface->pitch);
        }
        return {{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4}, fresh};
    }
    if (fresh) {
        converted_ = Bitmap(surface->w, surface->h, Bitmap::Unset{});
    }
    return {converted_.canvas(), fresh};
}

bool WindowFrame::is_acquired(const SDL_Surface* surface) const {
    return surface == surface_ && surface->pixels == pixels_ && surface->w == size_.w && surface->h == size_.h;
}

bool WindowFrame::present(SDL_Window* window, std::span<const Rect> dirty) {
    if (x11_) {
        // The frame is ours: a size change in between leaves it whole, and
        // the new size brings its own repaint.
        x11_->present(dirty);
        return true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        return true;
    }
    if (!is_acquired(surface)) {
        return false;
    }
    const std::vector<Rect> rects = clip_to_frame(dirty, {surface->w, surface->h});
    if (rects.empty()) {
        return true;
    }
    if (!same_layout_as_frame(surface)) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
            return true;
        }
        for (const Rect& r : rects) {
            convert_into_surface(converted_, surface, r);
        }
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
    }
    std::vector<SDL_Rect> sdl_rects;
    sdl_rects.reserve(rects.size());
    for (const Rect& r : rects) {
        sdl_rects.push_back({r.x, r.y, r.w, r.h});
    }
    SDL_UpdateWindowSurfaceRects(window, sdl_rects.data(), static_cast<int>(sdl_rects.size()));
    return true;
}

void convert_into_surface(const Bitmap& frame, SDL_Surface* surface, const Rect& rect) {
    const uint32_t* src = frame.row(rect.y) + rect.x;
    auto* dst = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(rect.y) * surface->pitch +
                static_cast<size_t>(rect.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_ARGB8888, src, frame.width * 4, surface->format->format, dst,
                      surface->pitch);
}

}  // namespace platform
