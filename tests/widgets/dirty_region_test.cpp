/*
 * Checks how a region collects the areas of a window that need repainting: areas that meet become
 * their bounding rectangle, and the rest stay apart. The rectangles are compared by position in
 * the list, so the tests also fix the order in which areas are kept.
 */
#include <gtest/gtest.h>

#include "widgets/dirty_region.h"

namespace {

using widgets::DirtyRegion;
using widgets::Rect;

const Rect kWindow{0, 0, 1000, 800};

TEST(DirtyRegion, OverlappingAreasMergeAndSeparateOnesStay) {
    DirtyRegion region;
    region.Add({10, 10, 100, 100}, kWindow);
    region.Add({500, 500, 10, 10}, kWindow);
    region.Add({90, 90, 50, 50}, kWindow);  // overlaps the first
    ASSERT_EQ(region.Rects().size(), 2u);
    EXPECT_EQ(region.Rects()[0], (Rect{500, 500, 10, 10}));
    // The first area reaches to 110 and the third to 140, so the union is 130 wide and high. It
    // moves behind the separate area.
    EXPECT_EQ(region.Rects()[1], (Rect{10, 10, 130, 130}));
}

TEST(DirtyRegion, AGrownAreaSwallowsAreasItNowMeets) {
    DirtyRegion region;
    region.Add({0, 0, 10, 10}, kWindow);
    region.Add({30, 0, 10, 10}, kWindow);
    region.Add({5, 5, 30, 2}, kWindow);  // bridges both
    ASSERT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Rects()[0], (Rect{0, 0, 40, 10}));
}

// The third area meets only the second; their union reaches back to the
// first, which was checked (and passed over) before the merge.
TEST(DirtyRegion, AnAreaGrownByAMergeSwallowsOneCheckedBeforeIt) {
    DirtyRegion region;
    region.Add({0, 0, 10, 10}, kWindow);
    region.Add({20, 0, 10, 20}, kWindow);
    // Spans y 15 to 20, below the first area, which ends at 10. The union with the second starts
    // at x = 5, y = 0 and so overlaps the first.
    region.Add({5, 15, 20, 5}, kWindow);
    ASSERT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Rects()[0], (Rect{0, 0, 30, 20}));
}

TEST(DirtyRegion, IsClippedToTheWindowAndIgnoresEmptyAreas) {
    DirtyRegion region;
    region.Add({-50, 790, 100, 100}, kWindow);
    region.Add({2000, 0, 10, 10}, kWindow);
    region.Add({5, 5, 0, 10}, kWindow);
    ASSERT_EQ(region.Rects().size(), 1u);
    // Of x -50 to 50 and y 790 to 890, the window keeps 0 to 50 and 790 to 800.
    EXPECT_EQ(region.Rects()[0], (Rect{0, 790, 50, 10}));
}

TEST(DirtyRegion, ManySeparateAreasBecomeOneBoundingArea) {
    DirtyRegion region;
    for (int i = 0; i < 16; ++i) {
        region.Add({i * 40, i * 30, 5, 5}, kWindow);
    }
    EXPECT_EQ(region.Rects().size(), 16u);
    // Sixteen areas are still kept apart; the seventeenth makes them collapse into one.
    region.Add({16 * 40, 16 * 30, 5, 5}, kWindow);
    ASSERT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Rects()[0], (Rect{0, 0, 16 * 40 + 5, 16 * 30 + 5}));
}

}  // namespace
