// The premade pictures copied ahead while the back-end starts: every box
// that asks gets the stored pixels, from whichever thread it asks, the
// copies made ahead or not, taken already or not.
#include "widgets/pictures_ahead.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "widgets/graphics/premade_picture.h"

namespace {

using platform::Bitmap;
using platform::Size;

// A picture whose every pixel tells where it is and which picture it is.
Bitmap Numbered(Size size, uint32_t seed) {
    Bitmap picture(size.w, size.h);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = 0xFF000000 | (seed << 16) | static_cast<uint32_t>(i & 0xFFFF);
    }
    return picture;
}

struct Stored {
    std::string name;
    Size size;
    std::vector<uint8_t> bytes;
};

class PicturesAhead : public testing::Test {
protected:
    void SetUp() override {
        for (Stored& s : stored) {
            s.bytes = widgets::encode_premade_picture(Numbered(s.size, static_cast<uint32_t>(&s - stored)));
            resources.push_back({s.name, s.bytes});
        }
        // Art, which is no premade picture, is passed over.
        resources.push_back({"FLOWER_PNG", art});
    }

    // Asks for every stored picture `askers` times, all at once, each from
    // a thread of its own, and checks that each got its pixels.
    void EveryBoxGetsItsPixels(int askers) {
        std::vector<std::thread> threads;
        std::vector<std::optional<Bitmap>> got(std::size(stored) * askers);
        for (size_t i = 0; i < got.size(); ++i) {
            const Stored& s = stored[i % std::size(stored)];
            threads.emplace_back([&got, &s, i] { got[i] = widgets::premade_picture(s.bytes, s.size); });
        }
        for (std::thread& t : threads) {
            t.join();
        }
        for (size_t i = 0; i < got.size(); ++i) {
            const size_t which = i % std::size(stored);
            ASSERT_TRUE(got[i]) << stored[which].name;
            EXPECT_EQ(got[i]->pixels, Numbered(stored[which].size, static_cast<uint32_t>(which)).pixels)
                << stored[which].name;
        }
    }

    Stored stored[3] = {
        {"BIG_PNG@300x200", {300, 200}, {}}, {"MARKER_PNG@15x15", {15, 15}, {}}, {"BUG_PNG@15x16", {15, 16}, {}}};
    std::vector<uint8_t> art = {0x89, 'P', 'N', 'G'};
    std::vector<platform::NamedResource> resources;
};

// As the back-end's entry runs the prelude: on a thread of its own, joined
// before the program starts.
void MakeAheadOnAThreadOfItsOwn(const std::vector<platform::NamedResource>& resources) {
    std::thread prelude([&] { widgets::make_premade_pictures_ahead(resources); });
    prelude.join();
}

TEST_F(PicturesAhead, ManyBoxesOfOnePictureAskingAtOnceGetItsPixels) {
    MakeAheadOnAThreadOfItsOwn(resources);
    EveryBoxGetsItsPixels(5);
}

TEST_F(PicturesAhead, BoxesAskingAfterTheCopiesWereDroppedGetThePixels) {
    MakeAheadOnAThreadOfItsOwn(resources);
    widgets::drop_premade_pictures_ahead();
    EveryBoxGetsItsPixels(2);
}

TEST_F(PicturesAhead, BoxesGetThePixelsWhereNothingWasMadeAhead) { EveryBoxGetsItsPixels(2); }

TEST_F(PicturesAhead, ABoxOfAnotherSizeThanTheCopyGetsNone) {
    MakeAheadOnAThreadOfItsOwn(resources);
    EXPECT_FALSE(widgets::premade_picture(stored[0].bytes, {200, 300}));
    // The copy made ahead is still there for the box of its size.
    const std::optional<Bitmap> big = widgets::premade_picture(stored[0].bytes, stored[0].size);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->pixels, Numbered(stored[0].size, 0).pixels);
}

}  // namespace
