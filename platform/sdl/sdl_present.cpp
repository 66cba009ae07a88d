// Software presentation through SDL's window surface: no renderer and no GPU,
// since the widget layer composes every pixel itself and only small
// rectangles change between frames. The frame's layout is SDL's ARGB8888;
// X11 surfaces are usually RGB888 (XRGB), which has the same bytes with the
// alpha ignored, so both take a plain row copy; any other format goes
// through SDL_ConvertPixels.
#include "platform/sdl/sdl_present.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

bool same_layout_as_frame(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

void copy_rect(const Bitmap& frame, SDL_Surface* surface, const SDL_Rect& r) {
    const size_t src_pitch = static_cast<size_t>(frame.width) * sizeof(uint32_t);
    const uint32_t* src = frame.row(r.y) + r.x;
    auto* dst = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(r.y) * surface->pitch +
                static_cast<size_t>(r.x) * surface->format->BytesPerPixel;
    if (same_layout_as_frame(surface->format->format)) {
        const size_t bytes = static_cast<size_t>(r.w) * sizeof(uint32_t);
        for (int y = 0; y < r.h; ++y) {
            std::memcpy(dst + static_cast<size_t>(y) * surface->pitch, src + static_cast<size_t>(y) * frame.width, bytes);
        }
    } else {
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, src, static_cast<int>(src_pitch),
                          surface->format->format, dst, surface->pitch);
    }
}

}  // namespace

bool present_to_window(SDL_Window* window, const Bitmap& frame, std::span<const Rect> dirty) {
    // Fetched every time: SDL hands back its cached surface, and makes a new
    // one itself after the window's size has changed.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        return false;
    }
    const int width = std::min(frame.width, surface->w);
    const int height = std::min(frame.height, surface->h);
    std::vector<SDL_Rect> rects;
    rects.reserve(dirty.size());
    for (const Rect& d : dirty) {
        const int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
        const int x1 = std::min(d.right(), width), y1 = std::min(d.bottom(), height);
        if (x0 < x1 && y0 < y1) {
            rects.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    if (rects.empty()) {
        return true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    for (const SDL_Rect& r : rects) {
        copy_rect(frame, surface, r);
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) == 0;
}

}  // namespace platform
