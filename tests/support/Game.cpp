#include "support/Game.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "rules/Geometry.h"
#include "rules/LevelMaps.h"
#include "rules/Step.h"

namespace worm {

void PrintTo(const Cell& cell, std::ostream* os) {
    *os << "(" << cell.row << ", " << cell.col << ")";
}

}  // namespace worm

namespace worm::testing {

Game::Game(uint64_t seed, bool load, GameOptions options)
    : random(seed), form(window, clock, random, std::move(options)) {
    if (load) form.Form_Load();
}

Cell Game::head() const { return SegmentCell(form.state.Segments, 1); }

Cell Game::nextHeadCell() const { return NextHeadCell(form.state); }

int AddWall(Game& g, int row, int col) {
    Module1& m = g.m();
    const int16_t k = ++m.WallCount;
    Shape& wall = g.form.Shape4.create(k);
    wall.setTop(WallTop(m, row));
    wall.setLeft(WallLeft(m, col));
    wall.setVisible(true);
    m.Field(row, col) = k;
    return k;
}

void PutFood(Form1& form, int row, int col) {
    form.state.FoodRow = static_cast<int16_t>(row);
    form.state.FoodCol = static_cast<int16_t>(col);
    form.Shape2.setTop(ShapeTop(form.state, row));
    form.Shape2.setLeft(ShapeLeft(form.state, col));
}

void PutFood(Game& g, int row, int col) { PutFood(g.form, row, col); }

void PutFoodAhead(Form1& form) {
    const Cell ahead = NextHeadCell(form.state);
    PutFood(form, ahead.row, ahead.col);
}

void Game::putFoodAhead() { PutFoodAhead(form); }

int WallsOfMap(int level) {
    const LevelMap map = LevelMaps.at(static_cast<size_t>(level));
    return static_cast<int>(std::count(map.begin(), map.end(), '1'));
}

}  // namespace worm::testing
