// The long robustness runs, under CTest's timeout (ctest -L long):
// WORM_LONG_EVENTS, WORM_LONG_FIRST_SEED and WORM_LONG_TICKS change their size.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "storm/LongGame.h"
#include "storm/Storm.h"
#include "storm/StormKit.h"
#include "support/Memory.h"
#include "support/Sanitizers.h"

namespace worm::testing {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// At least a million events over as many seeds as that takes.
TEST(LongStorm, NoMillionPlayerEventsBreakTheGame) {
    InstallCrashReport();
    const long events = EnvNumber("WORM_LONG_EVENTS", 1000000);
    const auto start = std::chrono::steady_clock::now();
    const long rssStart = ResidentKb();
    StormFigures figures;
    int shown = 0;
    for (auto seed = static_cast<uint64_t>(EnvNumber("WORM_LONG_FIRST_SEED", 1));
         figures.events < events; ++seed) {
        StormOptions options;
        options.seed = seed;
        options.maxEvents = 20000;
        const std::string why = RunStorm(options, figures);
        if (!why.empty() && shown++ < 10) ADD_FAILURE() << why;
    }
    EXPECT_EQ(figures.failures, 0);
    std::printf(
        "storm: events %ld (plus %ld inside loads and boxes), seeds %ld, invariant checks %ld, "
        "failures %ld\n"
        "storm: level changes %ld, wraps %ld, highest Bonus %d, game overs %ld, quits %ld, "
        "closed inside a load %ld\n"
        "storm: %.1f s, RSS %ld kB -> %ld kB\n",
        figures.events, figures.injected, figures.seeds, figures.checks, figures.failures,
        figures.levelChanges, figures.wraps, figures.maxBonus, figures.gameOvers, figures.quits,
        figures.closedInLoad, SecondsSince(start), rssStart, ResidentKb());
}

// One steered game through eight passes of the maps: the invariants hold at
// every tick and memory stays flat after the first pass.
TEST(LongGame, EightPassesThroughTheMapsKeepMemoryFlat) {
    constexpr int Wraps = 8;
    const auto start = std::chrono::steady_clock::now();
    const LongGameFigures game = RunLongGame(EnvNumber("WORM_LONG_TICKS", 120000), Wraps, 7);
    std::printf(
        "long game: ticks %ld, invariant checks %ld, level changes %ld, wraps %ld, Bonus %d, "
        "%.1f s\n"
        "long game: worm shapes %d -> %d (most %d), wall shapes %d -> %d (most %d)\n"
        "long game: RSS %ld kB at start, %ld kB after the first wrap, %ld kB at the end\n"
        "long game: live heap %ld bytes after the first wrap, %ld bytes at the end\n",
        game.ticks, game.checks, game.levelChanges, game.wraps, game.bonus, SecondsSince(start),
        game.wormShapesBefore, game.wormShapesAfter, game.wormShapesMost, game.wallShapesBefore,
        game.wallShapesAfter, game.wallShapesMost, game.rssBeforeKb, game.rssSettledKb,
        game.rssAfterKb, game.heapSettled, game.heapAfter);
    EXPECT_EQ(game.failure, "");
    EXPECT_GE(game.wraps, Wraps);
    ASSERT_GT(game.rssSettledKb, 0);
    // AddressSanitizer's quarantine keeps freed blocks resident, so there
    // only the live heap is judged.
    EXPECT_LT(game.heapAfter - game.heapSettled, 256 * 1024) << "the live heap grew";
#if !WORM_ASAN
    EXPECT_LT(game.rssAfterKb - game.rssSettledKb, 2048) << "the RSS grew after the first wrap";
#endif
}

}  // namespace
}  // namespace worm::testing
