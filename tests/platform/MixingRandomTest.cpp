#include <gtest/gtest.h>

#include <cstdint>

#include "platform/MixingRandom.h"

namespace worm::testing {
namespace {

// splitmix64's published sequence from state 0 begins e220a8397b1dcdaf,
// 6e789e6aa1b965f4, 06c45d188009454f; a draw is an output's top 53 bits
// over 2^53, so every double in [0, 1) it can give is equally likely.
TEST(MixingRandom, DrawsAreSplitMix64sOutputsAsFractions) {
    MixingRandom random(0);
    EXPECT_EQ(random.next(), 0x1.c4415072f63b9p-1);
    EXPECT_EQ(random.next(), 0x1.b9e279aa86e58p-2);
    EXPECT_EQ(random.next(), 0x1.b117462002500p-6);
}

// A reseed folds the clock reading's bits into the state: readings with
// one whole part (a quarter and a half second past noon) seed apart, and
// the draws are the same on every system the game is built for.
TEST(MixingRandom, AReseedFoldsInTheReadingsBits) {
    const struct {
        uint64_t seed;
        double reading;
        double draw;  // the first after the reseed
    } cases[] = {
        {0, 1.0, 0x1.1aff01849f00ap-1},
        {0x5DEECE66D, 43200.25, 0x1.29a9000913444p-3},
        {0x5DEECE66D, 43200.5, 0x1.d673118711e1ep-2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading);
        MixingRandom random(c.seed);
        random.reseed(c.reading);
        EXPECT_EQ(random.next(), c.draw);
    }
}

// The food reseeds before each of its two draws, often within one tick of
// the clock: the same reading twice must not give the same draw twice.
TEST(MixingRandom, TwoReseedsWithOneReadingDrawApart) {
    MixingRandom random;
    random.reseed(43200.25);
    const double first = random.next();
    random.reseed(43200.25);
    EXPECT_NE(random.next(), first);
}

}  // namespace
}  // namespace worm::testing
