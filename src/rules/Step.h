#pragma once

#include <cstdint>
#include <vector>

#include "Cell.h"
#include "Module1.h"

namespace worm {

// The direction a tick applies: a reversal of the last applied direction
// would run the head into the body, so the last one stays. Before the first
// step of a level (last 0) every request goes.
int16_t AppliedDirection(int16_t requested, int16_t last);

// The cell one step from `from` in `direction`; leaving the field on one
// side comes back on the other. Any other direction stays put.
Cell NextCell(const Module1& m, Cell from, int direction);

// The cell the head enters on the next tick.
Cell NextHeadCell(const Module1& m);

// Whether one of the worm's columns from `first` to its tail stands on `cell`.
bool OnWorm(const WormTable& seg, Cell cell, int first = 1);

// A head that has just entered `head` ends the game: a wall there, or the
// body (every column but the head's own).
bool Collides(const Module1& m, Cell head);

// Neither a wall nor any part of the worm on `cell`: where food may go.
bool IsFree(const Module1& m, Cell cell);

// The cells that must stay free of walls on a field of `rows` by `cols`
// (worm cells, from 1): the worm's at every level's start, and the one its
// head enters first. A wall on one ends the game at once, so the editor puts
// none there and a level file with one is refused.
struct WormStart {
    std::vector<Cell> body;  // head first
    Cell ahead;
};
WormStart WormStartCells(int16_t rows, int16_t cols);

}  // namespace worm
