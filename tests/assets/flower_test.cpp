// The game's rules live partly in the art: each slot disc must sit where the
// markers are anchored, and bug i must wear the colour of the petal under
// marker i.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <numbers>
#include <ostream>

#include "Unit1/bug_count.h"
#include "asset_files.h"

using namespace asset_test;

namespace {

struct Slot {
    int number;
    const char* colour;
    uint8_t r, g, b;  // the petal's body colour
    int cx, cy;       // disc centre in flower pixels
};

void PrintTo(const Slot& s, std::ostream* os) { *os << "slot " << s.number << " (" << s.colour << ")"; }

const Slot kSlots[] = {
    {1, "yellow", 0xFF, 0xC5, 0x26, 844, 1129}, {2, "red", 0xE5, 0x2D, 0x2B, 1121, 748},
    {3, "blue", 0x7F, 0xC1, 0xFE, 832, 400},    {4, "green", 0xB0, 0xD2, 0x3D, 346, 518},
    {5, "purple", 0xC3, 0x6F, 0xE1, 338, 991},
};
static_assert(std::size(kSlots) == Unit1::kBugCount, "a slot for every bug");

const Picture& flower() {
    static const Picture pic = decode_png(read_file("flower.png"));
    return pic;
}

// How far a pixel is mixed from the petal colour towards white: 0 is the
// petal itself, 1 is white, negative is darker. Taken over the channels that
// have room to lighten.
double lightening(const Rgba& p, const Slot& s) {
    const double petal[3] = {double(s.r), double(s.g), double(s.b)};
    const double px[3] = {double(p.r), double(p.g), double(p.b)};
    double sum = 0;
    int n = 0;
    for (int c = 0; c < 3; ++c)
        if (255 - petal[c] > 40)
            sum += (px[c] - petal[c]) / (255 - petal[c]), ++n;
    return sum / n;
}

class SlotDisc : public testing::TestWithParam<Slot> {};

TEST_P(SlotDisc, IsAPaleDiscOfThePetalColourAtItsPlace) {
    const Slot& s = GetParam();
    const Picture& pic = flower();
    const double petal_hue = to_hsv(s.r, s.g, s.b).h;

    // The middle of the disc: the petal's colour lightened, same hue.
    const Hsv middle = mean_hsv(pic, s.cx, s.cy, 4);
    EXPECT_LT(hue_distance(middle.h, petal_hue), 10) << "disc hue " << middle.h;
    const Rgba& centre = pic.at(s.cx, s.cy);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(lightening(centre, s), 0.3);
    EXPECT_LT(lightening(centre, s), 0.9) << "still the petal's colour, not white";

    // Find the pale region around the listed centre and measure it: its
    // centroid is the disc's centre and its area gives the diameter.
    double sx = 0, sy = 0, n = 0;
    const int reach = 190;
    for (int y = s.cy - reach; y <= s.cy + reach; ++y)
        for (int x = s.cx - reach; x <= s.cx + reach; ++x) {
            if (x < 0 || y < 0 || x >= pic.width || y >= pic.height)
                continue;
            const Rgba& p = pic.at(x, y);
            if (p.a != 255)
                continue;
            if (hue_distance(to_hsv(p.r, p.g, p.b).h, petal_hue) > 15)
                continue;
            if (lightening(p, s) < 0.38)
                continue;
            sx += x, sy += y, n += 1;
        }
    ASSERT_GT(n, 0);
    EXPECT_NEAR(sx / n, s.cx, 5) << "disc centre across";
    EXPECT_NEAR(sy / n, s.cy, 5) << "disc centre down";
    const double diameter = 2.0 * std::sqrt(n / std::numbers::pi);
    EXPECT_NEAR(diameter, 291, 15);

    // Just outside the disc, on the same petal, the body colour itself.
    const double dx = s.cx - 688.0, dy = s.cy - 753.0, len = std::hypot(dx, dy);
    const int bx = int(std::lround(s.cx + dx / len * 185)), by = int(std::lround(s.cy + dy / len * 185));
    const Hsv body = mean_hsv(pic, bx, by, 3);
    EXPECT_LT(hue_distance(body.h, petal_hue), 10) << "petal beyond the disc at " << bx << "," << by;
}

INSTANTIATE_TEST_SUITE_P(EverySlot, SlotDisc, testing::ValuesIn(kSlots),
                         [](const auto& info) { return std::string(info.param.colour); });

TEST(Flower, HasItsOrangeCentreAndAboutHalfOfItsPixelsOpaque) {
    const Picture& pic = flower();
    size_t opaque = 0;
    for (const Rgba& p : pic.pixels)
        opaque += p.a == 255;
    const double fraction = double(opaque) / pic.pixels.size();
    EXPECT_GT(fraction, 0.40);
    EXPECT_LT(fraction, 0.56);

    const double orange = to_hsv(0xFE, 0xAA, 0x26).h;
    // Centre and four points 150 px out are orange; 260 px out is a petal.
    for (auto [dx, dy] : {std::pair{0, 0}, {150, 0}, {-150, 0}, {0, 150}, {0, -150}}) {
        const Hsv c = mean_hsv(pic, 688 + dx, 753 + dy, 6);
        EXPECT_LT(hue_distance(c.h, orange), 12) << dx << "," << dy;
    }
    const Hsv petal = mean_hsv(pic, 688 + 260, 753, 3);
    EXPECT_LT(hue_distance(petal.h, to_hsv(0xE5, 0x2D, 0x2B).h), 10) << "the red petal starts past the centre";
}

// The hue most of a bug's strongly coloured pixels share: its wing cases.
double wing_case_hue(const Picture& pic) {
    std::array<int, 36> bins{};
    std::array<double, 36> sums{};
    for (const Rgba& p : pic.pixels) {
        if (p.a != 255)
            continue;
        const Hsv c = to_hsv(p.r, p.g, p.b);
        if (c.s < 0.5 || c.v < 0.5)
            continue;
        const int bin = int(c.h / 10.0) % 36;
        ++bins[bin];
        sums[bin] += c.h;
    }
    const auto best = std::max_element(bins.begin(), bins.end()) - bins.begin();
    return sums[best] / bins[best];
}

TEST(BugColours, EachBugIsNearestInHueToThePetalOfItsOwnSlot) {
    // Measured from the pictures on both sides: the disc of slot i against
    // the wing cases of bug i. The nearest petal must be its own, with room
    // to spare, so that a child can tell them apart.
    std::map<int, double> petal_hues;
    for (const Slot& s : kSlots)
        petal_hues[s.number] = mean_hsv(flower(), s.cx, s.cy, 4).h;
    for (int i = 1; i <= Unit1::kBugCount; ++i) {
        const double hue = wing_case_hue(decode_png(read_file("bug" + std::to_string(i) + ".png")));
        int nearest = 0;
        double nearest_distance = 1e9, second = 1e9;
        for (auto [slot, petal_hue] : petal_hues) {
            const double d = hue_distance(hue, petal_hue);
            if (d < nearest_distance)
                second = nearest_distance, nearest_distance = d, nearest = slot;
            else if (d < second)
                second = d;
        }
        EXPECT_EQ(nearest, i) << "bug" << i << " hue " << hue;
        EXPECT_LT(nearest_distance, 20) << "bug" << i;
        EXPECT_GT(second - nearest_distance, 8) << "bug" << i << " is ambiguous";
    }
}

TEST(BugColours, TheIconIsTheRedBug) {
    const Picture icon = decode_png(read_file("mainicon.png"));
    EXPECT_LT(hue_distance(wing_case_hue(icon), wing_case_hue(decode_png(read_file("bug2.png")))), 6);
}

}  // namespace
