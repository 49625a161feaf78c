#pragma once

#include <climits>
#include <cstdint>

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
// next tick eats it. Returns whether it did.
bool SteerAndFeed(Game& g);

// When PlayUntil stops: the Bonus reached, or so many meals eaten, whichever
// comes first (a capped Bonus never reaches a higher one). It also stops when
// the window closes.
struct Until {
    int bonus = INT_MAX;
    int meals = INT_MAX;
};

// Plays the game: steers to safety, feeds the head whenever the cell ahead
// can take food, ticks. Returns the meals served.
int PlayUntil(Game& g, Until until);

}  // namespace worm::testing
