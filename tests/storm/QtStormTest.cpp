#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "storm/QtStorm.h"
#include "storm/StormKit.h"

namespace worm::testing {
namespace {

void Print(const QtStormFigures& f) {
    std::printf(
        "qt storm: %ld events, %ld inside loads and boxes, %ld rounds, %ld checks, %ld ticks "
        "(%ld inside loads), %ld level changes, %ld wraps, lowest interval %d ms, %ld game "
        "overs, %ld quits, %ld closed in a load, %ld screens compared\n",
        f.game.events, f.game.injected, f.game.seeds, f.game.checks, f.ticks, f.ticksInHandlers,
        f.game.levelChanges, f.game.wraps, f.lowestInterval, f.game.gameOvers, f.game.quits,
        f.game.closedInLoad, f.pixelChecks);
}

// Keys with auto-repeat, presses and releases anywhere (on the button and the
// text box too), resizes, minimise and restore, closes and clock jumps, sent
// through Qt's own delivery to the real window while the game's timer ticks
// in the real event loop; food fed to the head forces level changes and wraps
// down to interval 0, so events land inside fly-ins and the game-over box.
// WORM_QTSTORM_SEED replays one round (WORM_QTSTORM_REPEAT times).
TEST(QtEventStorm, NoSequenceOfEventsThroughTheRealWindowBreaksTheGame) {
    InstallCrashReport("WORM_QTSTORM_SEED");
    QtStormFigures figures;
    if (std::getenv("WORM_QTSTORM_SEED") != nullptr) {
        QtStormOptions one;
        one.seed = static_cast<uint64_t>(EnvNumber("WORM_QTSTORM_SEED", 1));
        one.maxEvents = EnvNumber("WORM_QTSTORM_EVENTS", 3000);
        one.trace = std::getenv("WORM_QTSTORM_TRACE") != nullptr;
        for (long i = EnvNumber("WORM_QTSTORM_REPEAT", 1); i > 0; --i)
            ASSERT_EQ(RunQtStorm(one, figures), "");
        Print(figures);
        return;
    }
    const long events = EnvNumber("WORM_QTSTORM_TOTAL", 10000);
    for (uint64_t seed = 1; figures.game.events + figures.game.injected < events; ++seed) {
        QtStormOptions options;
        options.seed = seed;
        options.maxEvents = 3000;
        ASSERT_EQ(RunQtStorm(options, figures), "");
    }
    Print(figures);
    // The storm reached the places where events run inside a handler.
    EXPECT_GT(figures.game.levelChanges, 0);
    EXPECT_GT(figures.game.injected, 0);
    EXPECT_GT(figures.pixelChecks, 0);
}

}  // namespace
}  // namespace worm::testing
