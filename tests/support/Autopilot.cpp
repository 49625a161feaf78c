/*
 * Steers a test's worm by flood-filling the free room beyond each direction it may take, feeds the
 * cell ahead, and ticks until a Bonus, a meal count or a closed window stops it.
 */
#include "support/Autopilot.h"

#include <array>
#include <vector>

#include "rules/Step.h"

namespace worm::testing {

namespace {

constexpr std::array<int16_t, 4> Directions{Left, Up, Right, Down};

// Free cells reachable from `start`, counted up to `cap`.
int Room(const Module1& m, Cell start, int cap) {
    // Sized 19 by 31, so every cell NextCell returns must have a row below 19 and a column below
    // 31.
    std::array<std::array<bool, 31>, 19> seen{};
    std::vector<Cell> todo{start};
    seen[start.row][start.col] = true;
    int count = 0;
    // The cap bounds the work: counting stops at `cap` even with cells still queued.
    while (!todo.empty() && count < cap) {
        const auto cell = todo.back();
        todo.pop_back();
        ++count;
        for (int d : Directions) {
            const Cell next = NextCell(m, cell, d);
            if (seen[next.row][next.col] || !IsFree(m, next)) continue;
            seen[next.row][next.col] = true;
            todo.push_back(next);
        }
    }
    return count;
}

}  // namespace

int16_t SafeDirection(const Module1& m, bool avoidFood) {
    const Cell head = SegmentCell(m.Segments, 1);
    const Cell food{m.FoodRow, m.FoodCol};
    int16_t best = m.Direction;
    int bestRoom = -1;
    // The current direction first, so that ties keep the worm going straight.
    std::array<int16_t, 5> order{m.Direction, Left, Up, Right, Down};
    for (int16_t d : order) {
        // Skips values outside Left to Down, such as a Direction of 0.
        if (d < Left || d > Down) continue;
        if (m.LastDirection != 0 && d == Opposite(m.LastDirection)) continue;
        const Cell next = NextCell(m, head, d);
        if (!IsFree(m, next)) continue;
        // Ten segments give a cap of 48 cells.
        int room = Room(m, next, 4 * m.Segments.n() + 8);
        // Food counts as a little less room, so the worm eats only when fed.
        if (avoidFood && next == food) room = room / 4;
        if (room > bestRoom) best = d, bestRoom = room;
    }
    return best;
}

bool CanFeedAhead(const Module1& m) {
    const auto next = NextHeadCell(m);
    return next.row < m.FieldRows && next.col < m.FieldCols && IsFree(m, next);
}

bool CanFeedAhead(const Game& g) { return CanFeedAhead(g.form.state); }

bool SteerAndFeed(Game& g) {
    Module1& m = g.m();
    m.Direction = SafeDirection(m);
    if (!CanFeedAhead(g)) return false;
    g.putFoodAhead();
    return true;
}

int PlayUntil(Game& g, Until until) {
    int meals = 0;
    while (g.m().Bonus < until.bonus && meals < until.meals && !g.window.closed()) {
        // A true result counts as one meal.
        meals += SteerAndFeed(g);
        g.tick();
    }
    return meals;
}

}  // namespace worm::testing
