#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "game/Form1.h"
#include "rules/Cell.h"
#include "support/Fakes.h"

namespace worm {
// Readable cells in failure messages.
void PrintTo(const Cell& cell, std::ostream* os);
}  // namespace worm

namespace worm::testing {

// A whole game on the fake window, clock and generator, after start-up
// unless asked otherwise.
struct Game {
    FakeWindow window;
    FakeClock clock;
    FakeRandom random;
    Form1 form;

    explicit Game(uint64_t seed = 1, bool load = true, GameOptions options = {});

    Module1& m() { return form.state; }
    void tick() { window.fireTimer(); }

    // The head's cell and the cell it enters on the next tick, 1-based.
    Cell head() const;
    Cell nextHeadCell() const;
    // Puts the food where the head goes next, as Draw_Fud1 would show it.
    void putFoodAhead();
};

// A wall the way the editor adds one: the next number, its shape on the
// wall-grid cell (row, col). Returns its number.
int AddWall(Game& g, int row, int col);

// The number of walls in built-in map `level`.
int WallsOfMap(int level);

// Where the wall on grid cell (row, col), from 0, stands: the rules' corner
// (WallTop, WallLeft), a cell wide and high.
Box WallBox(const Module1& m, int row, int col);

// Moves the food to the 1-based cell (row, col) without drawing anything.
void PutFood(Form1& form, int row, int col);
void PutFood(Game& g, int row, int col);
// Puts the food where the head goes next, so that the next tick eats it.
void PutFoodAhead(Form1& form);

// A map with walls on the given cells (row, column, from 0), every other cell free.
std::string MapWith(std::initializer_list<std::pair<int, int>> walls);

// Ten cells in a straight line from `head`, the body trailing opposite to
// `direction`, without wrapping.
std::vector<Cell> Line(Cell head, int16_t direction);

// What the worm looks like: its table and its shapes, in number order.
struct WormPicture {
    std::vector<std::array<int, 3>> columns;
    std::vector<std::pair<Box, uint32_t>> shapes;
    std::vector<bool> visible;
    bool operator==(const WormPicture&) const = default;
};
WormPicture Picture(const Form1& form);

// Every rule that holds between events; empty when all hold, otherwise the
// first one broken.
std::string CheckInvariants(const Form1& form);

}  // namespace worm::testing
