/*
 * Checks the helpers that keep numbers in 16 bits: rounding, flooring, clamping, halving the level
 * interval, and formatting with a sign position. Results past the range stop at Int16Max or
 * Int16Min, and NaN rounds to Int16Min.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "rules/Numbers.h"

namespace worm::testing {
namespace {

struct RealCase {
    double in;
    int16_t out;
};

TEST(Numbers, RoundToInt16TakesTheEvenNeighbourOnATie) {
    // A tie goes to the even neighbour, so 2.5 gives 2 and 101.5 gives 102. The tie 32767.5 rounds
    // to 32768, which stops at Int16Max.
    const RealCase cases[] = {
        {0.5, 0},         {1.5, 2},
        {2.5, 2},         {-0.5, 0},
        {-1.5, -2},       {-2.5, -2},
        {100.5, 100},     {101.5, 102},
        {2.4999, 2},      {2.5001, 3},
        {254.5, 254},     {255.0, 255},
        {32766.5, 32766}, {32767.5, Int16Max},
        {1e9, Int16Max},  {-32768.5, Int16Min},
        {-1e9, Int16Min}, {std::numeric_limits<double>::quiet_NaN(), Int16Min},
    };
    for (const RealCase& c : cases) EXPECT_EQ(RoundToInt16(c.in), c.out) << c.in;
}

TEST(Numbers, FloorToInt16GoesDownEvenForNegatives) {
    // Flooring goes down on both sides of zero: 629 / 30 still gives 20 and -0.001 gives -1.
    // Infinity and 40000.2 stop at Int16Max.
    const RealCase cases[] = {
        {2.999, 2},
        {3.0, 3},
        {-0.001, -1},
        {-1.0, -1},
        {610 / 30.0, 20},
        {629 / 30.0, 20},
        {630 / 30.0, 21},
        {0.9999999 * 17, 16},
        {40000.2, Int16Max},
        {-40000.2, Int16Min},
        {std::numeric_limits<double>::infinity(), Int16Max},
    };
    for (const RealCase& c : cases) EXPECT_EQ(FloorToInt16(c.in), c.out) << c.in;
}

TEST(Numbers, SixteenBitResultsStopAtTheLimits) {
    const struct {
        long in;
        int16_t out;
    } cases[] = {
        {0, 0},
        {360, 360},
        {32767, 32767},
        {32768, Int16Max},
        {70000, Int16Max},
        {-32768, -32768},
        {-32769, Int16Min},
        {-70000, Int16Min},
    };
    for (const auto& c : cases) EXPECT_EQ(Int16(c.in), c.out) << c.in;
    // ClampToInt16 takes a double and holds its bound even for fractions just past it.
    EXPECT_EQ(ClampToInt16(32767.9), Int16Max);
    EXPECT_EQ(ClampToInt16(-32768.9), Int16Min);
}

TEST(Numbers, HalvingTheIntervalRunsDownToZeroAndStaysThere) {
    // One entry per wrap of the level cycle, from the start interval.
    const int32_t sequence[] = {300, 150, 75, 38, 19, 10, 5, 2, 1, 0, 0};
    // Each halving rounds a tie to the even neighbour: 75 to 38, 19 to 10, 5 to 2 and 1 to 0.
    // After that, 0 stays 0.
    for (size_t i = 1; i < std::size(sequence); ++i)
        EXPECT_EQ(HalveInterval(sequence[i - 1]), sequence[i]) << "from " << sequence[i - 1];
}

TEST(Numbers, WithSignPositionPutsABlankBeforeNonNegativeNumbers) {
    const struct {
        int in;
        const char* out;
    } cases[] = {{0, " 0"},         {7, " 7"},  {10, " 10"},
                 {32767, " 32767"}, {-5, "-5"}, {-32768, "-32768"}};
    // A blank stands where a negative number has its minus, so 7 and -5 take the same width.
    for (const auto& c : cases) EXPECT_EQ(WithSignPosition(c.in), std::string(c.out)) << c.in;
}

}  // namespace
}  // namespace worm::testing
