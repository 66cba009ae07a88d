// The frame of a window under X11 after its size has changed: made anew at
// each new size, the height alone changing too, and what is composed into
// it is what the window shows. On a private X server.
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

}  // namespace
}  // namespace platform
