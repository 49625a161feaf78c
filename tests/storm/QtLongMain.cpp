// The long storm through the real window, offscreen unless QT_QPA_PLATFORM says otherwise:
//   worm_qtstorm_long [--events N] [--per-round N] [--first-seed S]
// Rounds until at least N events were sent; prints the figures and exits 1
// if any check failed. A crash or a sanitizer's report names the round's seed.

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "storm/Autopilot.h"
#include "storm/QtStorm.h"

using namespace worm::testing;

namespace {

// Shared with the watchdog thread: progress is advanced by the rounds, currentSeed names the round
// for the hang report, and finished stops the watchdog.
std::atomic<long> progress{0};
std::atomic<uint64_t> currentSeed{0};
std::atomic<bool> finished{false};

// A hang shows as no progress at all for a whole minute.
void Watchdog() {
    long last = -1;
    // still counts consecutive one-second polls in which progress did not move; any movement
    // resets it to 0.
    int still = 0;
    while (!finished) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long now = progress.load();
        still = now == last ? still + 1 : 0;
        last = now;
        if (still >= 60) {
            std::fprintf(stderr,
                         "no progress for 60 s: hang in seed %llu (replay with "
                         "WORM_QTSTORM_SEED)\n",
                         static_cast<unsigned long long>(currentSeed.load()));
            std::abort();
        }
    }
}

// A flag counts only with a value after it, so a trailing flag falls back to the default; the
// first match wins, and a value strtol cannot read gives 0.
long Arg(int argc, char** argv, const char* name, long otherwise) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::strtol(argv[i + 1], nullptr, 10);
    return otherwise;
}

}  // namespace

int main(int argc, char** argv) {
    const long events = Arg(argc, argv, "--events", 1000000);
    const long perRound = Arg(argc, argv, "--per-round", 3000);
    const long firstSeed = Arg(argc, argv, "--first-seed", 1);

    // The platform has to be set before QApplication is built, and a value already in the
    // environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Worm");
    // Each round ends its own loop when its window closes; see QtMain.cpp.
    QApplication::setQuitOnLastWindowClosed(false);

    InstallCrashReport("WORM_QTSTORM_SEED");
    std::thread watchdog(Watchdog);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const long rssStart = ResidentKb();
    long heapAfterFirst = 0;

    QtStormFigures f;
    int shown = 0;
    // Events sent from outside handlers and those injected inside loads and boxes both count
    // toward the target.
    for (uint64_t seed = static_cast<uint64_t>(firstSeed); f.game.events + f.game.injected < events;
         ++seed) {
        currentSeed = seed;
        QtStormOptions options;
        options.seed = seed;
        options.maxEvents = perRound;
        options.progress = &progress;
        const std::string why = RunQtStorm(options, f);
        if (!why.empty() && shown++ < 10) std::printf("FAIL %s\n", why.c_str());
        // The heap is sampled once, after the tenth round: with first seed 1 that is after seed
        // 10.
        if (seed == static_cast<uint64_t>(firstSeed) + 9) heapAfterFirst = LiveHeapBytes();
        // A progress line every 50 rounds, flushed at once so it shows even when output is piped.
        if (f.game.seeds % 50 == 0) {
            std::printf("... %ld rounds, %ld events, %.0f s, live heap %ld bytes\n", f.game.seeds,
                        f.game.events + f.game.injected,
                        std::chrono::duration<double>(Clock::now() - start).count(),
                        LiveHeapBytes());
            std::fflush(stdout);
        }
    }
    finished = true;
    watchdog.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long heapEnd = LiveHeapBytes();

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
    // Index i is a number of wraps reached, and the value the number of rounds that reached it.
    for (size_t i = 0; i < f.roundsByWraps.size(); ++i)
        std::printf(" %zu:%ld", i, f.roundsByWraps[i]);
    std::printf("\n");
    std::printf(
        "qt storm: endings: %ld game overs (%ld boxes answered, %ld windows closed beside their "
        "box), %ld quits, %ld closed inside a load\n",
        f.game.gameOvers, f.boxAnswers, f.closedBesideBox, f.game.quits, f.game.closedInLoad);
    std::printf(
        "qt storm: %.1f s, RSS %ld kB -> %ld kB, live heap %ld bytes after 10 rounds, %ld at the "
        "end\n",
        seconds, rssStart, ResidentKb(), heapAfterFirst, heapEnd);
    // Only failed checks decide the result; the memory figures are printed but not judged.
    const bool ok = f.game.failures == 0;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
