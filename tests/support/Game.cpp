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
    int direction = m.Direction;
    const bool reverse = (direction == Left && m.LastDirection == Right) ||
                         (direction == Right && m.LastDirection == Left) ||
                         (direction == Up && m.LastDirection == Down) ||
                         (direction == Down && m.LastDirection == Up);
    if (reverse) direction = m.LastDirection;
    return StepFrom(m, head(), direction);
}

void Game::putFoodAhead() {
    const auto [row, col] = nextHeadCell();
    m().FoodRow = static_cast<int16_t>(row);
    m().FoodCol = static_cast<int16_t>(col);
    form.Shape2.setTop((row - 1) * m().CellSize);
    form.Shape2.setLeft((col - 1) * m().CellSize);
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
