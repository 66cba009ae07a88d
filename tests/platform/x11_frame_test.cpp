// The frame of a window under X11 after its size has changed: made anew at
// each new size, the height alone changing too, and what is composed into
// it is what the window shows; an exposure of the window answered by a whole
// frame the server took after it, and by nothing else. On a private X server.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_x11_info.h"
#include "platform/x11/x11_present.h"
#include "private_x_server.h"

namespace platform {
namespace {

class X11WindowFrame : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the back-end has it
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        window_ = SDL_CreateWindow("frame", 0, 0, 64, 40, SDL_WINDOW_BORDERLESS);
        ASSERT_TRUE(window_) << SDL_GetError();
        const std::optional<X11Window> x = x11_window(window_);
        ASSERT_TRUE(x);
        ASSERT_TRUE(X11Frame::open(*x)) << "the server's visual does not take the frame's pixels";
        frame_.emplace();
    }
    void TearDown() override {
        frame_.reset();  // it holds X resources of the window
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    SDL_Window* window_ = nullptr;
    std::optional<WindowFrame> frame_;
};

TEST_F(X11WindowFrame, IsMadeAnewAtEachNewSizeAndTheWindowShowsWhatWasComposed) {
    constexpr int w = 64, h = 40, k = 12;
    const struct {
        Size size;
        bool fresh;
    } steps[] = {
        {{w, h}, true},          // the first frame
        {{w, h}, false},         // the same size again
        {{w, h + k}, true},      // taller
        {{w, h - k}, true},      // shorter
        {{w + k, h - k}, true},  // wider
    };
    uint32_t step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "at " << s.size.w << "x" << s.size.h);
        ++step;
        SDL_SetWindowSize(window_, s.size.w, s.size.h);
        const FrameBuffer buffer = frame_->acquire(window_);
        EXPECT_EQ(buffer.fresh, s.fresh);
        ASSERT_EQ(buffer.canvas.width, s.size.w);
        ASSERT_EQ(buffer.canvas.height, s.size.h);
        ASSERT_GE(buffer.canvas.stride, s.size.w);

        // Every pixel its own colour, and each step other colours than the last.
        std::vector<uint32_t> composed;
        for (int32_t y = 0; y < s.size.h; ++y) {
            for (int32_t x = 0; x < s.size.w; ++x) {
                const uint32_t colour =
                    step * 40u << 16 | static_cast<uint32_t>(y) * 4u << 8 | static_cast<uint32_t>(x) * 3u;
                buffer.canvas.row(y)[x] = 0xFF000000u | colour;
                composed.push_back(colour);
            }
        }
        const Rect whole{0, 0, s.size.w, s.size.h};
        EXPECT_TRUE(frame_->present(window_, std::span(&whole, 1)));
        const std::vector<uint32_t> shown = test::window_colours(window_, s.size);
        ASSERT_EQ(shown.size(), composed.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != composed[i]) {
                ADD_FAILURE() << "pixel " << i % s.size.w << "," << i / s.size.w << " shows " << std::hex << shown[i]
                              << ", composed " << composed[i];
                break;
            }
        }
    }
}

// Whether SDL has an exposure of `window` waiting, once the server has
// handled everything asked of it so far; the events are taken.
bool exposure_waits(SDL_Window* window) {
    XSync(x11_window(window)->display, False);
    SDL_PumpEvents();
    bool exposed = false;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        exposed = exposed || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED &&
                              event.window.windowID == SDL_GetWindowID(window));
    }
    return exposed;
}

// The server loses the window's pixels (as at its mapping) and tells it with
// an Expose, before or after a frame that is presented.
TEST_F(X11WindowFrame, AWholeFrameAnswersTheExposuresBeforeItAndNoneAfterIt) {
    constexpr int w = 64, h = 40;
    const Rect whole{0, 0, w, h};
    const Rect part{0, 0, w, h / 2};
    const struct {
        const char* what;
        bool exposed_before;  // else after the present
        Rect presented;
        bool expose_waits;
    } cases[] = {
        {"exposed, then presented whole", true, whole, false},
        {"exposed, then presented in part", true, part, true},
        {"presented whole, then exposed", false, whole, true},
    };
    const X11Window x = *x11_window(window_);
    const FrameBuffer buffer = frame_->acquire(window_);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t col = 0; col < w; ++col) {
            buffer.canvas.row(y)[col] = 0xFF000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(col);
        }
    }
    exposure_waits(window_);  // the mapping's own, or none: either way taken
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expose = [&x] { XClearArea(x.display, x.window, 0, 0, 0, 0, True); };
        if (c.exposed_before) {
            expose();
            XSync(x.display, False);  // the Expose is in before the present
        }
        EXPECT_TRUE(frame_->present(window_, std::span(&c.presented, 1)));
        if (!c.exposed_before) {
            expose();
        }
        EXPECT_EQ(exposure_waits(window_), c.expose_waits);
        if (!c.expose_waits) {
            const std::vector<uint32_t> shown = test::window_colours(window_, {w, h});
            for (size_t i = 0; i < shown.size(); ++i) {
                ASSERT_EQ(shown[i], (i / w) << 8 | (i % w)) << "pixel " << i % w << "," << i / w;
            }
        }
    }
}

}  // namespace
}  // namespace platform
