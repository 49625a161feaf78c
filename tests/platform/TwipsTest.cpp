/*
 * Checks that twips become whole pixels at 15 twips a pixel, rounded to the nearest, negatives
 * alike, with no overflow at the int limits.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/Twips.h"

namespace worm::testing {
namespace {

// 7 twips is 0.47 pixels and rounds to 0; 8 is 0.53 and rounds to 1; -8 gives -1.
TEST(Twips, PixelsAreTheNearestWholePixel) {
    const struct {
        int twips;
        int pixels;
    } cases[] = {
        {0, 0},
        {7, 0},
        {8, 1},
        {15, 1},
        {22, 1},
        {23, 2},
        {6744, 450},
        {6750, 450},
        {9114, 608},
        {9156, 610},
        {-7, 0},
        {-8, -1},
        {-22, -1},
        {-23, -2},
        {INT_MAX, 143165576},
        {INT_MIN, -143165577},
    };
    for (const auto& c : cases) EXPECT_EQ(PixelsFromTwips(c.twips), c.pixels) << c.twips;
}

}  // namespace
}  // namespace worm::testing
