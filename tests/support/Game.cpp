/*
 * Helpers that build a game on the fakes and reach into its Form1 and Module1 state: they place
 * walls and food directly, build map strings and straight worm lines, and take a snapshot of the
 * worm for comparison. Walls and food get both their state fields and their shape positions, which
 * the game keeps paired.
 */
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
    // Without load the form is built but Form_Load never runs, and the test handles start-up
    // itself.
    if (load) form.Form_Load();
}

Cell Game::head() const { return SegmentCell(form.state.Segments, 1); }

Cell Game::nextHeadCell() const { return NextHeadCell(form.state); }

int AddWall(Game& g, int row, int col) {
    Module1& m = g.m();
    // Pre-increment: the new wall takes the number after the current count, so with 5 walls it
    // becomes wall 6 and WallCount reads 6.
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

int WallsOfMap(int level) { return WallsIn(LevelMaps.at(static_cast<size_t>(level))); }

Box WallBox(const Module1& m, int row, int col) {
    return {static_cast<double>(WallLeft(m, col)), static_cast<double>(WallTop(m, row)),
            static_cast<double>(m.CellSize), static_cast<double>(m.CellSize)};
}

std::string MapWith(std::initializer_list<std::pair<int, int>> walls) {
    std::string map(MapLength, '0');
    // Row-major: cell (row, column) is character row * MapCols + column.
    for (const auto& [row, column] : walls) map[static_cast<size_t>(row * MapCols + column)] = '1';
    return map;
}

std::vector<Cell> Line(Cell head, int16_t direction) {
    // The body trails opposite the heading: facing Up, each further cell is one row below, so from
    // (5, 5) the cells run (5, 5), (6, 5), (7, 5) and so on.
    const int dr = direction == Up ? 1 : direction == Down ? -1 : 0;
    const int dc = direction == Left ? 1 : direction == Right ? -1 : 0;
    std::vector<Cell> cells;
    for (int i = 0; i < 10; ++i) cells.push_back({head.row + dr * i, head.col + dc * i});
    return cells;
}

WormPicture Picture(const Form1& form) {
    WormPicture p;
    const WormTable& seg = form.state.Segments;
    for (int i = 0; i <= seg.n(); ++i) p.columns.push_back({seg(0, i), seg(1, i), seg(2, i)});
    // Shapes 0 to 20 in number order, skipping those that do not exist; shape 0 is included when
    // it exists.
    for (int k = 0; k <= 20; ++k) {
        if (!form.Shape1.exists(k)) continue;
        p.shapes.emplace_back(form.Shape1(k).box(), form.Shape1(k).fillColour());
        p.visible.push_back(form.Shape1(k).visible());
    }
    return p;
}

}  // namespace worm::testing
