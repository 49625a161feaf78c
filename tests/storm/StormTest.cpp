#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "storm/LongGame.h"
#include "storm/Storm.h"
#include "storm/StormKit.h"

namespace worm::testing {
namespace {

// The seeds come in two shares, each instantiated as a suite of its own, so
// that each runs as a test of its own and the two run side by side. Share k
// takes seeds k+1, k+3, ... until it has its half of the events.
constexpr int StormShares = 2;
class EventStorm : public ::testing::TestWithParam<int> {};

// Random keys, presses, releases, resizes and ticks, with food fed to the
// head so that levels change and the maps wrap; events also land inside the
// level loads and the game-over box. WORM_STORM_SEED replays a single seed,
// in the first share.
TEST_P(EventStorm, NoSequenceOfPlayerEventsBreaksTheGame) {
    InstallCrashReport();
    StormFigures figures;
    const int share = GetParam();
    if (std::getenv("WORM_STORM_SEED") != nullptr) {
        if (share != 0) GTEST_SKIP() << "WORM_STORM_SEED replays its seed in the first share";
        StormOptions one;
        one.seed = static_cast<uint64_t>(EnvNumber("WORM_STORM_SEED", 1));
        one.maxEvents = EnvNumber("WORM_STORM_EVENTS", 2500);
        one.trace = std::getenv("WORM_STORM_TRACE") != nullptr;
        EXPECT_EQ(RunStorm(one, figures), "");
        return;
    }
    for (uint64_t seed = 1 + static_cast<uint64_t>(share); figures.events < 20000 / StormShares;
         seed += StormShares) {
        StormOptions options;
        options.seed = seed;
        options.maxEvents = 2500;
        ASSERT_EQ(RunStorm(options, figures), "");
    }
    // The storm reached every ending and crossed the last map.
    EXPECT_GT(figures.levelChanges, 11);
    EXPECT_GT(figures.wraps, 0);
    EXPECT_GT(figures.gameOvers, 0);
    EXPECT_GT(figures.quits, 0);
    EXPECT_GT(figures.injected, 0);
    std::printf(
        "storm: %ld events, %ld inside handlers, %ld seeds, %ld checks, %ld level changes, "
        "%ld wraps, %ld game overs, %ld quits, %ld closed in a load\n",
        figures.events, figures.injected, figures.seeds, figures.checks, figures.levelChanges,
        figures.wraps, figures.gameOvers, figures.quits, figures.closedInLoad);
}
INSTANTIATE_TEST_SUITE_P(Share1, EventStorm, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Share2, EventStorm, ::testing::Values(1));

// A steered game through every map and past the wrap: the live shapes follow
// the worm and the map at every tick (LongGame runs it eight wraps long).
TEST(SteeredGame, LiveShapesFollowTheWormAndTheMapThroughAWrap) {
    const LongGameFigures game = RunLongGame(2000, 1, 7);
    EXPECT_EQ(game.failure, "");
    EXPECT_EQ(game.wraps, 1);
    EXPECT_EQ(game.levelChanges, 11);
    EXPECT_EQ(game.wormShapesAfter, game.wormShapesBefore + game.bonus % 10);
}

// A suite's name is what labels its cases long and keeps them out of the test
// command (tests/CMakeLists.txt).
TEST(MarkOfLongRuns, IsASuiteNamedLongAndACapital) {
    const struct {
        const char* suite;
        bool isLong;
    } cases[] = {
        {"LongStorm", true},          {"LongQtStorm", true}, {"LongGame", true},
        {"Share1/LongStorm", true},   {"Longitude", false},  {"Long", false},
        {"SteeredGame", false},       {"StormLong", false},  {"LongStorm/Share1", false},
        {"Share1/EventStorm", false}, {"longStorm", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsLongSuite(c.suite), c.isLong) << c.suite;
}

TEST(MarkOfLongRuns, ALongRunsSizeOutsideALongSuiteFailsAndIsNothing) {
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(EnvNumber("WORM_LONG_EVENTS", 5), 0),
                            "belongs in a suite named Long");
    // The short runs' own sizes read anywhere.
    EXPECT_EQ(EnvNumber("WORM_STORM_SIZE_NO_ONE_SETS", 5), 5);
}

}  // namespace
}  // namespace worm::testing
