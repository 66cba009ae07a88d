// What a present puts on the screen: the changed rectangles clipped to the
// frame (the last row and column included, nothing outside), and, for a
// window surface of another pixel layout, exactly those pixels converted.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/present_rects.h"
#include "platform/sdl/sdl_present.h"

namespace {

using platform::Bitmap;
using platform::Rect;

TEST(PresentedRects, AreClippedToTheFrameAndKeepItsLastRowAndColumn) {
    constexpr platform::Size frame{40, 30};
    const struct {
        Rect dirty;
        std::vector<Rect> presented;
    } cases[] = {
        {{0, 0, 40, 30}, {{0, 0, 40, 30}}},      // the whole frame
        {{39, 0, 1, 30}, {{39, 0, 1, 30}}},      // the last column alone
        {{0, 29, 40, 1}, {{0, 29, 40, 1}}},      // the last row alone
        {{-5, -4, 10, 10}, {{0, 0, 5, 6}}},      // over the top-left corner
        {{37, 27, 10, 10}, {{37, 27, 3, 3}}},    // over the bottom-right corner
        {{40, 0, 5, 5}, {}},                     // wholly to the right
        {{0, 30, 5, 5}, {}},                     // wholly below
        {{3, 3, 0, 5}, {}},                      // empty
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::clip_to_frame(std::span(&c.dirty, 1), frame), c.presented)
            << c.dirty.x << "," << c.dirty.y << " " << c.dirty.w << "x" << c.dirty.h;
    }
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

TEST(SurfaceConversion, WritesExactlyTheRectangleInTheSurfacesLayout) {
    // Every pixel of the frame different, so a pixel taken from the wrong
    // place shows; the surface keeps red and blue the other way round.
    Bitmap frame(7, 5);
    for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            frame.row(y)[x] = 0xFF000000u | static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x) << 8 | 0x40u;
        }
    }
    const std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_ABGR8888));
    ASSERT_TRUE(surface);
    constexpr uint32_t untouched = 0x12345678u;
    const auto pixel = [&](int x, int y) -> uint32_t& {
        return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4);
    };
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) pixel(x, y) = untouched;
    }

    const Rect corner{5, 3, 2, 2};  // the last two rows and columns
    platform::convert_into_surface(frame, surface.get(), corner);

    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t argb = frame.at(x, y);
            const uint32_t abgr = (argb & 0xFF00FF00u) | (argb & 0xFFu) << 16 | (argb >> 16 & 0xFFu);
            EXPECT_EQ(pixel(x, y), corner.contains({x, y}) ? abgr : untouched) << x << "," << y;
        }
    }
}

}  // namespace
