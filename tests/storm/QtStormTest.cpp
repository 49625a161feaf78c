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

// The rounds come in three shares, each instantiated as a suite of its own,
// so that each runs as a test of its own: the storm spends most of its time
// waiting on the game's timer, so the shares run side by side. Share k takes
// seeds k+1, k+4, ... until it has its third of the events.
constexpr int Shares = 3;

class QtEventStorm : public ::testing::TestWithParam<int> {};

// Keys with auto-repeat, presses and releases anywhere (on the button and the
// text box too), resizes, minimise and restore, closes and clock jumps, sent
// through Qt's own delivery to the real window while the game's timer ticks
// in the real event loop; food fed to the head forces level changes and wraps
// down to interval 0, so events land inside fly-ins and the game-over box.
// WORM_QTSTORM_SEED replays one round (WORM_QTSTORM_REPEAT times), in the
// first share.
TEST_P(QtEventStorm, NoSequenceOfEventsThroughTheRealWindowBreaksTheGame) {
    InstallCrashReport("WORM_QTSTORM_SEED");
    QtStormFigures figures;
    const int share = GetParam();
    if (std::getenv("WORM_QTSTORM_SEED") != nullptr) {
        if (share != 0) GTEST_SKIP() << "WORM_QTSTORM_SEED replays its round in the first share";
        QtStormOptions one;
        one.seed = static_cast<uint64_t>(EnvNumber("WORM_QTSTORM_SEED", 1));
        one.maxEvents = EnvNumber("WORM_QTSTORM_EVENTS", 3000);
        one.trace = std::getenv("WORM_QTSTORM_TRACE") != nullptr;
        for (long i = EnvNumber("WORM_QTSTORM_REPEAT", 1); i > 0; --i)
            ASSERT_EQ(RunQtStorm(one, figures), "");
        Print(figures);
        return;
    }
    const long events = EnvNumber("WORM_QTSTORM_TOTAL", 10000) / Shares;
    for (uint64_t seed = 1 + static_cast<uint64_t>(share);
         figures.game.events + figures.game.injected < events; seed += Shares) {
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

INSTANTIATE_TEST_SUITE_P(Share1, QtEventStorm, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Share2, QtEventStorm, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Share3, QtEventStorm, ::testing::Values(2));

}  // namespace
}  // namespace worm::testing
