// The long storm through the real window, under CTest's timeout (ctest -L long):
// WORM_LONG_EVENTS, WORM_LONG_FIRST_SEED and WORM_LONG_PER_ROUND change its size.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "storm/QtStorm.h"
#include "storm/StormKit.h"
#include "support/Memory.h"

namespace worm::testing {
namespace {

// Runs seeded rounds of the storm through the real window back to back, seeds counting up from the
// first, until the summed events reach the wanted total, then prints the summed figures, the time
// taken, resident memory and the live heap. Every round adds into one QtStormFigures that
// RunQtStorm fills by reference, so the totals, the wrap histogram and the lowest interval cover
// the whole run. PrintFigures writes those totals as lines that begin with "qt storm:". The test
// shows at most ten failure texts but expects the summed failure count to be zero.
void PrintFigures(const QtStormFigures& f, long firstSeed) {
    std::printf(
        "qt storm: events %ld (%ld outside handlers, %ld inside loads and the game-over box), "
        "rounds %ld (seeds %ld to %ld), checks %ld, failures %ld\n",
        f.game.events + f.game.injected, f.game.events, f.game.injected, f.game.seeds, firstSeed,
        firstSeed + f.game.seeds - 1, f.game.checks, f.game.failures);
    std::printf(
        "qt storm: key presses %ld, mouse presses %ld, clock jumps %ld, screens compared %ld\n",
        f.keyPresses, f.mousePresses, f.clockJumps, f.pixelChecks);
    std::printf(
        "qt storm: ticks %ld (plus %ld inside loads, dropped), level changes %ld, wraps %ld, "
        "lowest interval %d ms, highest Bonus %d\n",
        f.ticks, f.ticksInHandlers, f.game.levelChanges, f.game.wraps, f.lowestInterval,
        f.game.maxBonus);
    std::printf("qt storm: rounds by wraps reached:");
    for (size_t i = 0; i < f.roundsByWraps.size(); ++i)
        std::printf(" %zu:%ld", i, f.roundsByWraps[i]);
    std::printf("\n");
    std::printf(
        "qt storm: endings: %ld game overs (%ld boxes answered, %ld windows closed beside their "
        "box), %ld quits, %ld closed inside a load\n",
        f.game.gameOvers, f.boxAnswers, f.closedBesideBox, f.game.quits, f.game.closedInLoad);
}

// Rounds until a million events went through the real window. Progress lines
// name the rounds done, so a hang that CTest's timeout ends shows where it was.
TEST(LongQtStorm, NoMillionEventsThroughTheRealWindowBreakTheGame) {
    InstallCrashReport("WORM_QTSTORM_SEED");
    const long events = EnvNumber("WORM_LONG_EVENTS", 1000000);
    const long perRound = EnvNumber("WORM_LONG_PER_ROUND", 3000);
    const long firstSeed = EnvNumber("WORM_LONG_FIRST_SEED", 1);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Resident size before the first round, set against the size at the end so growth over the
    // whole run shows.
    const long rssStart = ResidentKb();
    // The live heap once ten rounds are done, a base that excludes start-up allocations when it is
    // compared with the heap at the end.
    long heapAfterTen = 0;

    QtStormFigures f;
    int shown = 0;
    // The total is checked only before each round, so the run can pass it by up to one round: with
    // the defaults, about 334 rounds of 3000 events.
    for (auto seed = static_cast<uint64_t>(firstSeed); f.game.events + f.game.injected < events;
         ++seed) {
        QtStormOptions options;
        options.seed = seed;
        options.maxEvents = perRound;
        const std::string why = RunQtStorm(options, f);
        // Only the first ten failure texts become test failures, which keeps the output readable;
        // every failing round is still counted in f.game.failures.
        if (!why.empty() && shown++ < 10) ADD_FAILURE() << why;
        // go() raises f.game.seeds at the start of each round, so it equals 10 just after the
        // tenth round returns.
        if (f.game.seeds == 10) heapAfterTen = LiveHeapBytes();
        // A progress line every fifty rounds, flushed at once so it survives a hang that the
        // timeout ends.
        if (f.game.seeds % 50 == 0) {
            std::printf("... rounds to seed %llu, %ld events, %.0f s, live heap %ld bytes\n",
                        static_cast<unsigned long long>(seed), f.game.events + f.game.injected,
                        std::chrono::duration<double>(Clock::now() - start).count(),
                        LiveHeapBytes());
            std::fflush(stdout);
        }
    }
    PrintFigures(f, firstSeed);
    std::printf(
        "qt storm: %.1f s, RSS %ld kB -> %ld kB, live heap %ld bytes after 10 rounds, %ld at the "
        "end\n",
        std::chrono::duration<double>(Clock::now() - start).count(), rssStart, ResidentKb(),
        heapAfterTen, LiveHeapBytes());
    // This counts every failing round, including those beyond the ten that were shown.
    EXPECT_EQ(f.game.failures, 0);
}

}  // namespace
}  // namespace worm::testing
