// The long robustness run, by hand:
//   worm_storm_long [--events N] [--per-seed N] [--first-seed S] [--ticks N] [--wraps N]
// A storm of at least N events over as many seeds as that takes, then one long
// steered game. Prints the figures; exits 1 if anything failed.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "storm/Autopilot.h"
#include "storm/LongGame.h"
#include "storm/Storm.h"

using namespace worm::testing;

namespace {

// Shared with the watchdog thread: progress is advanced by the runs, currentSeed names the seed
// for the hang report, and finished stops the watchdog.
std::atomic<long> progress{0};
std::atomic<uint64_t> currentSeed{0};
std::atomic<bool> finished{false};

// A hang shows as no progress at all for a whole minute.
void Watchdog() {
    // still counts consecutive one-second polls in which progress did not move; any movement
    // resets it to 0.
    long last = -1;
    int still = 0;
    while (!finished) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long now = progress.load();
        still = now == last ? still + 1 : 0;
        last = now;
        if (still >= 60) {
            std::fprintf(stderr,
                         "no progress for 60 s: hang in seed %llu (replay with WORM_STORM_SEED)\n",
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
    const long perSeed = Arg(argc, argv, "--per-seed", 20000);
    const long firstSeed = Arg(argc, argv, "--first-seed", 1);
    const long ticks = Arg(argc, argv, "--ticks", 120000);
    const int wraps = static_cast<int>(Arg(argc, argv, "--wraps", 8));

    InstallCrashReport();
    std::thread watchdog(Watchdog);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const long rssStart = ResidentKb();

    StormFigures figures;
    int shown = 0;
    // Seeds run one after another, each for at most perSeed events, until the events gathered in
    // figures across all seeds reach the target.
    for (uint64_t seed = static_cast<uint64_t>(firstSeed); figures.events < events; ++seed) {
        currentSeed = seed;
        StormOptions options;
        options.seed = seed;
        options.maxEvents = perSeed;
        options.progress = &progress;
        const std::string why = RunStorm(options, figures);
        // Only the first ten failure messages are printed; every failure still counts in
        // figures.failures.
        if (!why.empty() && shown++ < 10) std::printf("FAIL %s\n", why.c_str());
    }
    const double stormSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long rssAfterStorm = ResidentKb();
    std::printf(
        "storm: events %ld (plus %ld inside loads and boxes), seeds %ld, invariant checks %ld, "
        "failures %ld\n",
        figures.events, figures.injected, figures.seeds, figures.checks, figures.failures);
    std::printf(
        "storm: level changes %ld, wraps %ld, highest Bonus %d, game overs %ld, quits %ld, "
        "closed inside a load %ld\n",
        figures.levelChanges, figures.wraps, figures.maxBonus, figures.gameOvers, figures.quits,
        figures.closedInLoad);
    std::printf("storm: %.1f s, RSS %ld kB -> %ld kB\n", stormSeconds, rssStart, rssAfterStorm);

    const auto gameStart = Clock::now();
    // A hang in the long game is therefore reported with seed 0.
    currentSeed = 0;
    const LongGameFigures game = RunLongGame(ticks, wraps, 7, &progress);
    const double gameSeconds = std::chrono::duration<double>(Clock::now() - gameStart).count();
    std::printf(
        "long game: ticks %ld, invariant checks %ld, level changes %ld, wraps %ld, Bonus %d, "
        "%.1f s\n",
        game.ticks, game.checks, game.levelChanges, game.wraps, game.bonus, gameSeconds);
    std::printf("long game: worm shapes %d -> %d (most %d), wall shapes %d -> %d (most %d)\n",
                game.wormShapesBefore, game.wormShapesAfter, game.wormShapesMost,
                game.wallShapesBefore, game.wallShapesAfter, game.wallShapesMost);
    std::printf("long game: RSS %ld kB at start, %ld kB after the first wrap, %ld kB at the end\n",
                game.rssBeforeKb, game.rssSettledKb, game.rssAfterKb);
    if (!game.failure.empty()) std::printf("FAIL long game: %s\n", game.failure.c_str());

    std::printf("long game: live heap %ld bytes after the first wrap, %ld bytes at the end\n",
                game.heapSettled, game.heapAfter);

    // Flat memory: after the first pass through the maps, the game holds no
    // more. AddressSanitizer's quarantine keeps freed blocks resident, so
    // there only the live heap is judged.
    const long heapGrowth = game.heapAfter - game.heapSettled;
    // Flat needs the first wrap to have been reached at all and the live heap to have grown by
    // less than 256 kB after it.
    bool flat = game.rssSettledKb > 0 && heapGrowth < 256 * 1024;
    if (!flat) std::printf("FAIL long game: live heap grew by %ld bytes\n", heapGrowth);
#if !defined(__SANITIZE_ADDRESS__)
    const long rssGrowth = game.rssAfterKb - game.rssSettledKb;
    // Outside AddressSanitizer the RSS may grow by less than 2048 kB after the first wrap.
    if (rssGrowth >= 2048) {
        std::printf("FAIL long game: RSS grew by %ld kB after the first wrap\n", rssGrowth);
        flat = false;
    }
#endif

    // The watchdog sees finished within a second, so join waits no longer than that.
    finished = true;
    watchdog.join();
    // Passing also needs the long game to have made every planned wrap, not only to have avoided
    // failure.
    const bool ok = figures.failures == 0 && game.failure.empty() && flat && game.wraps >= wraps;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
