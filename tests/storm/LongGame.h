#pragma once

#include <cstdint>
#include <string>

namespace worm::testing {

struct LongGameFigures {
    long ticks = 0;
    long checks = 0;
    long levelChanges = 0;
    long wraps = 0;
    int bonus = 0;
    int wormShapesBefore = 0, wormShapesAfter = 0, wormShapesMost = 0;
    int wallShapesBefore = 0, wallShapesAfter = 0, wallShapesMost = 0;
    long rssBeforeKb = 0;   // after start-up
    long rssSettledKb = 0;  // after the first pass through all eleven maps
    long rssAfterKb = 0;
    long heapSettled = 0, heapAfter = 0;  // live heap bytes, see LiveHeapBytes
    std::string failure;                  // "" when every check held and the worm lived
};

// One steered game of `ticks` ticks, fed often enough to pass through every
// map `wraps` times (at most 8, after which the interval is still 1 ms).
// Checks the invariants after every tick and that the number of live shapes
// follows the worm and the map.
LongGameFigures RunLongGame(long ticks, int wraps, uint64_t seed);

}  // namespace worm::testing
