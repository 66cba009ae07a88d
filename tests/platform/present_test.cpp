// What a present puts on the screen: the changed rectangles clipped to the
// frame (the last row and column included, nothing outside); for a window
// surface of another pixel layout, exactly those pixels converted; and on
// SDL's window surface (Wayland, an X server of another visual), nothing
// at all once SDL has replaced the surface that was composed into.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/present_rects.h"
#include "platform/sdl/sdl_present.h"

namespace {
// The rectangles the code under test hands to SDL to show, recorded on
// their way to SDL's own function (defined here, this one is what the code
// under test calls).
std::vector<SDL_Rect> g_updated_rects;
}  // namespace

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
    static const auto sdl = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    g_updated_rects.insert(g_updated_rects.end(), rects, rects + count);
    return sdl(window, rects, count);
}

namespace platform {
void PrintTo(const Rect& r, std::ostream* out) { *out << r.x << "," << r.y << " " << r.w << "x" << r.h; }
}  // namespace platform

namespace {

using platform::Bitmap;
using platform::Rect;

TEST(PresentedRects, AreClippedToTheFrameAndKeepItsLastRowAndColumn) {
    constexpr platform::Size frame{40, 30};
    const struct {
        Rect dirty;
        std::vector<Rect> presented;
    } cases[] = {
        {{0, 0, 40, 30}, {{0, 0, 40, 30}}},    // the whole frame
        {{39, 0, 1, 30}, {{39, 0, 1, 30}}},    // the last column alone
        {{0, 29, 40, 1}, {{0, 29, 40, 1}}},    // the last row alone
        {{-5, -4, 10, 10}, {{0, 0, 5, 6}}},    // over the top-left corner
        {{37, 27, 10, 10}, {{37, 27, 3, 3}}},  // over the bottom-right corner
        {{40, 0, 5, 5}, {}},                   // wholly to the right
        {{0, 30, 5, 5}, {}},                   // wholly below
        {{3, 3, 0, 5}, {}},                    // empty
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
        for (int x = 0; x < surface->w; ++x)
            pixel(x, y) = untouched;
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

std::vector<Rect> updated_rects() {
    std::vector<Rect> rects;
    for (const SDL_Rect& r : g_updated_rects) {
        rects.push_back({r.x, r.y, r.w, r.h});
    }
    return rects;
}

// A window of SDL's offscreen driver: no display needed, and no X11 window,
// so the frame is SDL's window surface as everywhere but under X11.
class WindowSurfaceFrame : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the back-end has it
        ASSERT_EQ(SDL_VideoInit("offscreen"), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("frame", 0, 0, 40, 30, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window_) << SDL_GetError();
        g_updated_rects.clear();
    }
    void TearDown() override {
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_VideoQuit();
    }

    // Fills the whole buffer with `colour`, as the compositor does with a fresh one.
    static void compose(const platform::FrameBuffer& buffer, uint32_t colour) {
        for (int32_t y = 0; y < buffer.canvas.height; ++y) {
            std::fill_n(buffer.canvas.row(y), buffer.canvas.width, colour);
        }
    }
    uint32_t on_surface(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                                                  x * 4);
    }

    SDL_Window* window_ = nullptr;
    platform::WindowFrame frame_;
};

TEST_F(WindowSurfaceFrame, ComposedPixelsAreShownInTheClippedRectangles) {
    const platform::FrameBuffer first = frame_.acquire(window_);
    EXPECT_TRUE(first.fresh);
    ASSERT_EQ(first.canvas.width, 40);
    ASSERT_EQ(first.canvas.height, 30);
    compose(first, 0xFF336699u);
    const platform::FrameBuffer again = frame_.acquire(window_);
    EXPECT_FALSE(again.fresh) << "the same surface again is no new frame";

    const Rect dirty[] = {{-5, -4, 10, 10}, {37, 27, 10, 10}, {40, 0, 5, 5}};
    EXPECT_TRUE(frame_.present(window_, dirty));
    EXPECT_EQ(updated_rects(), (std::vector<Rect>{{0, 0, 5, 6}, {37, 27, 3, 3}}));
    EXPECT_EQ(on_surface(0, 0) & 0xFFFFFFu, 0x336699u);
    EXPECT_EQ(on_surface(39, 29) & 0xFFFFFFu, 0x336699u);
}

TEST_F(WindowSurfaceFrame, AResizeBetweenAcquiringAndPresentingShowsNothingAndGivesAFreshFrame) {
    // SDL makes the new surface at once, and often at the very addresses of
    // the old one; several changes in a row, the height alone among them.
    const platform::Size sizes[] = {{40, 37}, {40, 23}, {40, 30}, {52, 30}, {40, 30}};
    for (const platform::Size size : sizes) {
        SCOPED_TRACE(testing::Message() << "to " << size.w << "x" << size.h);
        const platform::FrameBuffer before = frame_.acquire(window_);
        compose(before, 0xFF000000u);
        SDL_SetWindowSize(window_, size.w, size.h);
        g_updated_rects.clear();
        const Rect whole{0, 0, before.canvas.width, before.canvas.height};
        EXPECT_FALSE(frame_.present(window_, std::span(&whole, 1))) << "presented into a surface SDL replaced";
        EXPECT_EQ(updated_rects(), std::vector<Rect>{});

        const platform::FrameBuffer after = frame_.acquire(window_);
        EXPECT_TRUE(after.fresh);
        ASSERT_EQ(after.canvas.width, size.w);
        ASSERT_EQ(after.canvas.height, size.h);
        compose(after, 0xFF00FF00u);
        const Rect new_whole{0, 0, size.w, size.h};
        EXPECT_TRUE(frame_.present(window_, std::span(&new_whole, 1)));
        EXPECT_EQ(updated_rects(), std::vector<Rect>{new_whole});
        EXPECT_EQ(on_surface(size.w - 1, size.h - 1) & 0xFFFFFFu, 0x00FF00u);
    }
}

}  // namespace
