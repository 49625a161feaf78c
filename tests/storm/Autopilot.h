#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/Form1.h"
#include "support/Game.h"

namespace worm::testing {

// Keeps a worm alive for as long as a test needs: picks, among the directions
// the next tick would accept, the one whose next cell opens onto the most
// free room (walls and every segment count as blocked). With avoidFood it
// steers round the food unless that is the only way on.
int16_t SafeDirection(const Module1& m, bool avoidFood = false);

// Whether food could lie on the cell the head enters next: free, and not in
// the last row or column, where food never goes.
bool CanFeedAhead(const Module1& m);
bool CanFeedAhead(const Game& g);

// Steers to safety and, if it can, puts the food on the cell ahead so that the
// next tick eats it.
void SteerAndFeed(Game& g);

// Everything a handler could change, for "this changed nothing" checks.
struct Snapshot {
    std::vector<int> numbers;
    std::vector<double> shapes;
    std::string caption;
    size_t messages = 0;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const Form1& form, const std::string& caption, size_t messages);
Snapshot Take(const Game& g);

// The number of walls in built-in map `level`.
int WallsOfMap(int level);

// Memory the process holds right now, in kB (VmRSS).
long ResidentKb();

// Bytes the program has allocated and not yet freed. Unlike the RSS, this
// leaves out what AddressSanitizer holds back in its quarantine.
long LiveHeapBytes();

}  // namespace worm::testing
