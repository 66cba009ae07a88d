// The game's rules live partly in the art: each slot disc must sit where the
// markers are anchored, and bug i must wear the colour of the petal under
// marker i.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <toml++/toml.h>

#include "Unit1/bug_count.h"
#include "asset_files.h"

using namespace asset_test;

namespace {

struct Slot {
    int number;
    std::string colour;
    uint8_t r, g, b;  // the petal's body colour
    int cx, cy;       // disc centre in flower pixels
};

void PrintTo(const Slot& s, std::ostream* os) { *os << "slot " << s.number << " (" << s.colour << ")"; }

[[noreturn]] void Bad(size_t row, const std::string& what) {
    throw std::runtime_error(std::string(KRAMPLIKI_BUG_TABLE) + ": bug " + std::to_string(row + 1) + ": " + what);
}

// The slots as the one table of the bugs and their petals gives them, the
// table the flower is drawn from.
std::vector<Slot> ReadSlots() {
    const toml::table table = toml::parse_file(KRAMPLIKI_BUG_TABLE);
    const toml::array* rows = table["bug"].as_array();
    if (!rows) {
        throw std::runtime_error(std::string(KRAMPLIKI_BUG_TABLE) + ": no [[bug]] rows");
    }
    std::vector<Slot> slots;
    for (size_t i = 0; i < rows->size(); ++i) {
        const toml::node_view<const toml::node> row{rows->get(i)};
        const std::optional<std::string> colour = row["colour"].value<std::string>();
        const std::optional<std::string> petal = row["petal"].value<std::string>();
        const std::optional<int64_t> cx = row["slot"][0].value_exact<int64_t>();
        const std::optional<int64_t> cy = row["slot"][1].value_exact<int64_t>();
        if (!colour || !petal || !cx || !cy) {
            Bad(i, "colour, petal and slot = [x, y] are needed");
        }
        unsigned rgb = 0;
        const char* const hex = petal->c_str() + 1;
        const auto [end, error] = std::from_chars(hex, petal->c_str() + petal->size(), rgb, 16);
        if (petal->size() != 7 || (*petal)[0] != '#' || error != std::errc{} || end != petal->c_str() + 7) {
            Bad(i, "the petal's colour is not #RRGGBB: " + *petal);
        }
        slots.push_back({static_cast<int>(i + 1), *colour, static_cast<uint8_t>(rgb >> 16),
                         static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), static_cast<int>(*cx),
                         static_cast<int>(*cy)});
    }
    return slots;
}

const std::vector<Slot>& Slots() {
    static const std::vector<Slot> slots = ReadSlots();
    return slots;
}

TEST(BugTable, HasARowForEveryBug) { EXPECT_EQ(Slots().size(), static_cast<size_t>(Unit1::kBugCount)); }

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

INSTANTIATE_TEST_SUITE_P(EverySlot, SlotDisc, testing::ValuesIn(Slots()),
                         [](const auto& info) { return std::string(info.param.colour); });

// A component of the main window's description by its name.
toml::node_view<const toml::node> Component(const std::string& name) {
    static const toml::table form = toml::parse_file(KRAMPLIKI_FORM1);
    if (const toml::array* components = form["Component"].as_array()) {
        for (const toml::node& node : *components) {
            const toml::node_view<const toml::node> c{node};
            if (c["Name"].value<std::string>() == name) {
                return c;
            }
        }
    }
    ADD_FAILURE() << name << " is not in the description";
    return {};
}

// Left, top, width and height at the size the description was drawn for.
std::array<int64_t, 4> DesignBox(const std::string& name) {
    const auto c = Component(name);
    return {c["Left"].value_or<int64_t>(-1), c["Top"].value_or<int64_t>(-1), c["Width"].value_or<int64_t>(-1),
            c["Height"].value_or<int64_t>(-1)};
}

// The description anchors each marker to the flower picture; at the size it
// was drawn for, marker i must stand on the disc the table puts under slot i,
// as far off as the disc's own centre may be.
TEST(BugTable, EachMarkerOfTheDescriptionStandsOnItsSlotDisc) {
    const auto flower_box = DesignBox("ImageMain");
    const Picture& pic = flower();
    for (const Slot& s : Slots()) {
        const auto marker = DesignBox("ImageSvet" + std::to_string(s.number));
        const double disc_x = double(flower_box[0]) + s.cx * double(flower_box[2]) / pic.width;
        const double disc_y = double(flower_box[1]) + s.cy * double(flower_box[3]) / pic.height;
        EXPECT_NEAR(double(marker[0]) + double(marker[2]) / 2, disc_x, 5) << "marker " << s.number << " across";
        EXPECT_NEAR(double(marker[1]) + double(marker[3]) / 2, disc_y, 5) << "marker " << s.number << " down";
    }
}

// Each marker is anchored by its sides to the flower picture's sides, its
// spacing from them the distance its Left and Top give at the design size:
// the same place said twice, once for the design and once for every other
// size.
TEST(BugTable, EachMarkersSpacingFromTheFlowerIsItsDesignPlace) {
    const auto flower_box = DesignBox("ImageMain");
    const int64_t flower_right = flower_box[0] + flower_box[2], flower_bottom = flower_box[1] + flower_box[3];
    for (const Slot& s : Slots()) {
        const std::string name = "ImageSvet" + std::to_string(s.number);
        const auto marker = DesignBox(name);
        const auto c = Component(name);
        const struct {
            const char* anchor;
            const char* side;       // its key in AnchorSide... and BorderSpacing
            const char* reference;  // the flower's side it is anchored to
            int64_t spacing;        // from that side at the design size
            bool across;
        } sides[] = {
            {"akLeft", "Left", "asrTop", marker[0] - flower_box[0], true},
            {"akTop", "Top", "asrTop", marker[1] - flower_box[1], false},
            {"akRight", "Right", "asrBottom", flower_right - (marker[0] + marker[2]), true},
            {"akBottom", "Bottom", "asrBottom", flower_bottom - (marker[1] + marker[3]), false},
        };
        int anchored_across = 0, anchored_down = 0;
        for (const auto& side : sides) {
            bool has_anchor = false;
            if (const toml::array* anchors = c["Anchors"].as_array()) {
                for (const toml::node& a : *anchors) {
                    has_anchor = has_anchor || a.value<std::string>() == side.anchor;
                }
            }
            const std::string key = side.side;
            const std::optional<int64_t> spacing = c["BorderSpacing"][key].value<int64_t>();
            if (!has_anchor) {
                EXPECT_FALSE(spacing) << name << " has a " << key << " spacing but no " << side.anchor;
                continue;
            }
            ++(side.across ? anchored_across : anchored_down);
            const auto anchor_side = c["AnchorSide" + key];
            EXPECT_EQ(anchor_side["Control"].value<std::string>(), "ImageMain") << name << " " << side.anchor;
            EXPECT_EQ(anchor_side["Side"].value<std::string>(), side.reference) << name << " " << side.anchor;
            EXPECT_EQ(spacing, side.spacing) << name << ": BorderSpacing's " << key << " = " << side.spacing
                                             << " for Left = " << marker[0] << ", Top = " << marker[1];
        }
        EXPECT_EQ(anchored_across, 1) << name << " is anchored by one side across";
        EXPECT_EQ(anchored_down, 1) << name << " is anchored by one side down";
    }
}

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
    for (const Slot& s : Slots())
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
