// Premultiplied picture to the straight-alpha surface SDL wants for icons.
#include "platform/sdl/sdl_icon.h"

namespace platform {

namespace {

// Back from premultiplied to straight alpha, rounded; exact enough for an
// icon, whose soft edges are the only pixels it changes.
uint32_t unpremultiply(uint32_t px) {
    const uint32_t a = px >> 24;
    if (a == 0 || a == 255) {
        return a == 0 ? 0 : px;
    }
    auto channel = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
    return (a << 24) | (channel((px >> 16) & 0xFF) << 16) | (channel((px >> 8) & 0xFF) << 8) | channel(px & 0xFF);
}

}  // namespace

SDL_Surface* make_icon_surface(const Bitmap& picture) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    for (int y = 0; y < picture.height; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<size_t>(y) * surface->pitch);
        const uint32_t* src = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            dst[x] = unpremultiply(src[x]);
        }
    }
    return surface;
}

}  // namespace platform
