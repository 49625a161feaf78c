#pragma once

#include <cstdint>
#include <string>

#include "storm/StormKit.h"

namespace worm::testing {

// What one or more storms did, summed.
struct StormFigures {
    long events = 0;    // events sent from outside any handler
    long injected = 0;  // events that ran inside a level load or the game-over box
    long seeds = 0;
    long checks = 0;  // invariant checks passed
    long failures = 0;
    long levelChanges = 0;
    long wraps = 0;
    long gameOvers = 0;  // ended by the game-over box
    long quits = 0;      // ended by Esc or the close box
    long closedInLoad = 0;
    int maxBonus = 0;

    StormFigures& operator+=(const StormFigures& o);
};

// A seeded random run of player events against one game, headless. Every
// event is replayable from the seed alone.
struct StormOptions {
    uint64_t seed = 1;
    long maxEvents = 2000;  // outside events before the run quits with Esc
    bool trace = false;     // print every event as it is sent
};

// Runs one seed. Returns "" when every check held, otherwise the seed, the
// event's index, the broken rule and the events that led to it.
std::string RunStorm(const StormOptions& options, StormFigures& figures);

}  // namespace worm::testing
