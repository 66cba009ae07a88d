// The pictures the build makes at their drawn size: each the very pixels
// start-up would get by scaling its art, and drawn only at its own size.
#include "widgets/graphics/premade_picture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/test_images.h"
#include "tests/widgets/test_form.h"

namespace {

using namespace widget_tests;
using platform::test::Rgba;

struct Premade {
    std::string art;  // the resource it is made from
    platform::Size size;
};

void PrintTo(const Premade& p, std::ostream* os) { *os << widgets::premade_resource_name(p.art, p.size); }

// KRAMPLIKI_PREMADE_PICTURES: "NAME width height" entries, comma-separated;
// empty where the build makes none.
std::vector<Premade> ListedPremadePictures() {
    std::vector<Premade> listed;
    std::istringstream entries(KRAMPLIKI_PREMADE_PICTURES);
    for (std::string entry; std::getline(entries, entry, ',');) {
        std::istringstream fields(entry);
        Premade p;
        fields >> p.art >> p.size.w >> p.size.h;
        listed.push_back(p);
    }
    return listed;
}

class PremadePicture : public testing::TestWithParam<Premade> {};

TEST_P(PremadePicture, HoldsThePixelsOfItsArtScaledAtStartUp) {
    const Premade& p = GetParam();
    platform::HeadlessPlatform system;
    const std::span<const uint8_t> art = system.find_resource(p.art);
    ASSERT_FALSE(art.empty());
    const platform::Bitmap scaled =
        widgets::scale_decoded(p.size, [&](platform::RowSink& sink) { system.decode_image_rows(art, p.size, sink); });

    const auto premade =
        widgets::decode_premade_picture(system.find_resource(widgets::premade_resource_name(p.art, p.size)), p.size);
    ASSERT_TRUE(premade) << "carried by the program, at its size";
    ASSERT_EQ(premade->pixels.size(), scaled.pixels.size());
    for (int32_t y = 0; y < scaled.height; ++y) {
        for (int32_t x = 0; x < scaled.width; ++x) {
            ASSERT_EQ(premade->at(x, y), scaled.at(x, y)) << "at " << x << "," << y;
        }
    }
}

// A cross build makes none, and has none to hold.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PremadePicture);
INSTANTIATE_TEST_SUITE_P(Listed, PremadePicture, testing::ValuesIn(ListedPremadePictures()), [](const auto& info) {
    return info.param.art + "_" + std::to_string(info.param.size.w) + "x" + std::to_string(info.param.size.h);
});

std::vector<uint8_t> Filled(int width, int height, Rgba colour) {
    return platform::test::encode_png_rgba(width, height,
                                           std::vector<Rgba>(static_cast<size_t>(width) * height, colour));
}

constexpr uint32_t kArtColour = 0xFF0000FF;      // blue
constexpr uint32_t kPremadeColour = 0xFF00FF00;  // green

// A picture resource ART_PNG in Front's 200x100 box, and what is stored
// under the premade names.
struct PremadeChoice {
    const char* name;
    std::string stored_as;           // the premade resource's name; empty: none
    platform::Size stored_size;      // the size of the picture stored there
    platform::Size box;              // Front's box when it is drawn
    std::vector<uint8_t> corrupted;  // stored instead of the picture when not empty
    uint32_t shown;
};

void PrintTo(const PremadeChoice& c, std::ostream* os) { *os << c.name; }

const PremadeChoice kChoices[] = {
    {"drawn at its size, from the premade copy", "ART_PNG@200x100", {200, 100}, {200, 100}, {}, kPremadeColour},
    {"a box of another size scales the art", "ART_PNG@200x100", {200, 100}, {100, 50}, {}, kArtColour},
    {"a copy of another size than its name says is passed over",
     "ART_PNG@200x100",
     {100, 50},
     {200, 100},
     {},
     kArtColour},
    {"a copy of as many pixels in other rows is passed over",
     "ART_PNG@200x100",
     {100, 200},
     {200, 100},
     {},
     kArtColour},
    {"truncated bytes are passed over", "ART_PNG@200x100", {200, 100}, {200, 100}, {'K', 'P', 'M', '1'}, kArtColour},
    {"another picture's copy is not taken", "OTHER_PNG@200x100", {200, 100}, {200, 100}, {}, kArtColour},
};

class PremadeChoiceTest : public testing::TestWithParam<PremadeChoice> {};

TEST_P(PremadeChoiceTest, PictureShown) {
    const PremadeChoice& c = GetParam();
    std::string description = kTestFormDescription;
    const std::string front = "Name = \"Front\"\nLeft = 100\nTop = 100\nWidth = 200\nHeight = 100\n";
    description.replace(description.find(front), front.size(),
                        "Name = \"Front\"\nLeft = 100\nTop = 100\nWidth = " + std::to_string(c.box.w) +
                            "\nHeight = " + std::to_string(c.box.h) + "\nPicture = \"ART_PNG\"\nStretch = true\n");
    TestApp test(description);
    test.system.resource_overrides["ART_PNG"] = Filled(400, 200, {0, 0, 255, 255});
    test.system.resource_overrides[c.stored_as] =
        c.corrupted.empty()
            ? widgets::encode_premade_picture(platform::Bitmap(c.stored_size.w, c.stored_size.h, kPremadeColour))
            : c.corrupted;
    TTestForm& form = test.Create();
    test.app.ShowMainForm();
    test.app.ProcessMessages();
    EXPECT_EQ(test.system.window(form.WindowId()).pixels.at(110, 110), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, PremadeChoiceTest, testing::ValuesIn(kChoices), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return n;
});

}  // namespace
