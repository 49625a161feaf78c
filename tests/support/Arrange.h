#pragma once

#include <cstdint>
#include <vector>

#include "rules/Cell.h"
#include "support/Game.h"

namespace worm::testing {

// Helpers that set a test's game up and fail the test through GoogleTest when
// they cannot do it as asked. The rest of the kit checks nothing, so the
// benchmarks link it without GoogleTest (worm_test_fakes).

// Lays the worm's existing shapes on `cells`, head first, as if the last tick
// had moved it in `direction`.
void LayWorm(Game& g, const std::vector<Cell>& cells, int16_t direction);

// Draws for a food colour: red = r1 * 155 + 100, green and blue = r * 255.
// The ties of the rounding have to come out exactly.
std::vector<double> ColourDraws(double red, double green, double blue);

}  // namespace worm::testing
