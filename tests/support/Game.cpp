#include "support/Game.h"

#include <array>

namespace worm::testing {

Game::Game(uint64_t seed, bool load) : random(seed), form(window, clock, random) {
    if (load) form.Form_Load();
}

std::pair<int, int> Game::head() const {
    const WormTable& seg = form.state.Segments;
    return {seg(1, 1), seg(2, 1)};
}

int AddWall(Game& g, int row, int col) {
    Module1& m = g.m();
    const int16_t k = ++m.WallCount;
    Shape& wall = g.form.Shape4.create(k);
    wall.setTop(row * m.CellSize + 14);
    wall.setLeft(col * m.CellSize);
    wall.setVisible(true);
    m.Field(row, col) = k;
    return k;
}

void PutFood(Game& g, int row, int col) {
    g.m().FoodRow = static_cast<int16_t>(row);
    g.m().FoodCol = static_cast<int16_t>(col);
    g.form.Shape2.setTop((row - 1) * g.m().CellSize);
    g.form.Shape2.setLeft((col - 1) * g.m().CellSize);
}

std::pair<int, int> StepFrom(const Module1& m, std::pair<int, int> cell, int direction) {
    auto [row, col] = cell;
    switch (direction) {
        case Left: col = col - 1 < 1 ? m.FieldCols : col - 1; break;
        case Up: row = row - 1 < 1 ? m.FieldRows : row - 1; break;
        case Right: col = col + 1 > m.FieldCols ? 1 : col + 1; break;
        case Down: row = row + 1 > m.FieldRows ? 1 : row + 1; break;
        default: break;
    }
    return {row, col};
}

bool Blocked(const Module1& m, std::pair<int, int> cell) {
    if (m.Field(cell.first - 1, cell.second - 1) != 0) return true;
    for (int i = 1; i <= m.Segments.n(); ++i)
        if (m.Segments(1, i) == cell.first && m.Segments(2, i) == cell.second) return true;
    return false;
}

std::pair<int, int> Game::nextHeadCell() const {
    const Module1& m = form.state;
    // The tick keeps the last direction against a reversal request.
    const bool reverse = m.LastDirection != 0 && m.Direction == Opposite(m.LastDirection);
    return StepFrom(m, head(), reverse ? m.LastDirection : m.Direction);
}

void Game::putFoodAhead() {
    const auto [row, col] = nextHeadCell();
    PutFood(*this, row, col);
}

void Game::eatUntilBonus(int bonus) {
    while (m().Bonus < bonus && !window.isClosed) {
        // Keep clear of walls and the body so that every tick eats.
        const int current = m().Direction;
        const std::array<int, 4> options{current, current == Left || current == Right ? Up : Left,
                                         current == Left || current == Right ? Down : Right,
                                         m().LastDirection == 0 ? current : m().LastDirection};
        for (int d : options) {
            if (!Blocked(m(), StepFrom(m(), head(), d))) {
                m().Direction = static_cast<int16_t>(d);
                break;
            }
        }
        putFoodAhead();
        tick();
    }
}

}  // namespace worm::testing
