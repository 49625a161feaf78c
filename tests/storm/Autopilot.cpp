/*
 * Drives and measures the game in tests. SafeDirection picks the move whose next cell leaves the
 * most free room, and SteerAndFeed sets that direction and puts food ahead when the next head cell
 * is inside the field and free. Take flattens the state, the wall grid, the shapes, the caption
 * and the message count into a Snapshot, in a fixed order. ResidentKb and LiveHeapBytes read
 * memory use.
 */
#include "storm/Autopilot.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "rules/LevelMaps.h"
#include "rules/Step.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace worm::testing {

namespace {

constexpr std::array<int16_t, 4> Directions{Left, Up, Right, Down};

// Free cells reachable from `start`, counted up to `cap`.
int Room(const Module1& m, Cell start, int cap) {
    // This is a depth-first flood fill through NextCell, so it wraps at the edges like the worm
    // does. Each cell is marked when it is pushed, so it is counted at most once.
    std::array<std::array<bool, 31>, 19> seen{};
    std::vector<Cell> todo{start};
    seen[start.row][start.col] = true;
    int count = 0;
    // Counting stops at cap, so every region of cap cells or more scores the same.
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
    // best stays the current direction when no candidate cell is free.
    int16_t best = m.Direction;
    int bestRoom = -1;
    // The current direction first, so that ties keep the worm going straight.
    std::array<int16_t, 5> order{m.Direction, Left, Up, Right, Down};
    for (int16_t d : order) {
        // This skips m.Direction when it is 0 or not a direction code.
        if (d < Left || d > Down) continue;
        // The reverse of the last direction is never chosen. Before the first step, when
        // LastDirection is 0, all four directions are open.
        if (m.LastDirection != 0 && d == Opposite(m.LastDirection)) continue;
        const Cell next = NextCell(m, head, d);
        if (!IsFree(m, next)) continue;
        // The cap is four times the worm's length plus 8, so a worm of 10 looks at up to 48 cells.
        int room = Room(m, next, 4 * m.Segments.n() + 8);
        // Food counts as a little less room, so the worm eats only when fed.
        if (avoidFood && next == food) room = room / 4;
        // Because the test is a strict >, the earliest of equal rooms is kept.
        if (room > bestRoom) best = d, bestRoom = room;
    }
    return best;
}

bool CanFeedAhead(const Module1& m) {
    const auto next = NextHeadCell(m);
    // The next head cell must lie below FieldRows and FieldCols as well as be free before food is
    // placed.
    return next.row < m.FieldRows && next.col < m.FieldCols && IsFree(m, next);
}

bool CanFeedAhead(const Game& g) { return CanFeedAhead(g.form.state); }

void SteerAndFeed(Game& g) {
    Module1& m = g.m();
    m.Direction = SafeDirection(m);
    if (CanFeedAhead(g)) g.putFoodAhead();
}

Snapshot Take(const Game& g) { return Take(g.form, g.window.title, g.window.messages.size()); }

Snapshot Take(const Form1& f, const std::string& caption, size_t messages) {
    const Module1& m = f.state;
    Snapshot s;
    // The numbers are in a fixed order, so two snapshots compare entry by entry.
    s.numbers = {m.FieldCols,
                 m.FieldRows,
                 m.CellSize,
                 m.Direction,
                 m.LastDirection,
                 m.FoodRow,
                 m.FoodCol,
                 m.Bonus,
                 m.Paused,
                 m.WallCount,
                 m.LevelIndex,
                 f.Timer1.interval(),
                 f.Command1.visible(),
                 f.Text1.visible(),
                 m.Segments.n()};
    for (int i = 0; i <= m.Segments.n(); ++i)
        for (int row = 0; row <= 2; ++row)
            s.numbers.push_back(m.Segments.empty(row, i) ? -99999 : m.Segments(row, i));
    for (int r = 0; r <= m.Field.lastRow(); ++r)
        for (int c = 0; c <= m.Field.lastColumn(); ++c) s.numbers.push_back(m.Field(r, c));
    const auto add = [&s](const Shape& shape) {
        s.shapes.insert(s.shapes.end(), {shape.left(), shape.top(), shape.width(), shape.height(),
                                         double(shape.fillColour()), double(shape.visible())});
    };
    // The shape counts go in before the shapes, so a missing or extra shape still changes the
    // snapshot.
    s.numbers.push_back(f.Shape1.count());
    s.numbers.push_back(f.Shape4.count());
    // Shape1 slots 0 to 40, and Shape4 slots up to WallCount, are added only where they exist.
    for (int k = 0; k <= 40; ++k)
        if (f.Shape1.exists(k)) add(f.Shape1(k));
    for (int k = 0; k <= m.WallCount; ++k)
        if (f.Shape4.exists(k)) add(f.Shape4(k));
    add(f.Shape2);
    add(f.Shape3);
    s.caption = caption;
    s.messages = messages;
    return s;
}

int WallsOfMap(int level) {
    const LevelMap map = LevelMaps.at(static_cast<size_t>(level));
    // A map's wall count is its number of '1' characters. at() throws for a level past the last
    // map.
    return static_cast<int>(std::count(map.begin(), map.end(), '1'));
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at 0 tests for the prefix, and the rest of the line starts with the size in kB.
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kb = 0;
            fields >> kb;
            return kb;
        }
    }
    // The result is -1 when the file cannot be read or has no VmRSS line.
    return -1;
}

long LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer the live byte count comes from its runtime instead of mallinfo2.
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    // uordblks is the total of bytes in allocated blocks.
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

}  // namespace worm::testing
