/*
 * Checks two steering rules: the pause value is toggled by flipping its bits, and DirectionToward
 * picks a direction from a pointer offset.
 */
#include <gtest/gtest.h>

#include <limits>

#include "rules/Numbers.h"
#include "rules/Steering.h"

namespace worm::testing {
namespace {

TEST(PauseToggled, IsTheBitwiseComplementNotAFlag) {
    const struct {
        int16_t before, after;
    } cases[] = {{0, -1}, {-1, 0}, {1, -2}, {-2, 1}, {Int16Max, Int16Min}};
    // The toggle is ~x, so 0 and -1 swap, and Int16Max becomes Int16Min.
    for (const auto& c : cases) EXPECT_EQ(PauseToggled(c.before), c.after) << c.before;
}

TEST(DirectionToward, SidewaysUnlessFartherUpOrDown) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    // The worm turns up or down only when the vertical offset is strictly larger. So 7,7 gives
    // Right, -30,31 gives Down, and a zero offset falls to Left.
    const struct {
        float dx, dy;
        int16_t direction;
    } cases[] = {
        {5, 0, Right},
        {-5, 0, Left},
        {0, -5, Up},
        {0, 5, Down},
        {0, 0, Left},
        {7, 7, Right},
        {6, -6, Right},
        {-7, -7, Left},
        {-6, 6, Left},
        {-30, 31, Down},
        {30, -31, Up},
        {10, 24.5f, Down},
        // No comparison holds for NaN: up or down, by the sign test that follows.
        {NaN, 5, Down},
        {5, NaN, Up},
        {NaN, NaN, Up},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectionToward(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
}

}  // namespace
}  // namespace worm::testing
