/*
 * Checks the rules that hold between game events on a Form1: worm length and table layout, each
 * segment's shape position and colour, a connected chain, food placement and its shape, the walls
 * and their shapes against the wall grid, and the pause, level, direction, bonus and timer fields.
 * Each check builds its message in a string stream and returns at the first broken rule, so the
 * order of checks decides which failure is reported when several break at once. An empty string
 * means every rule held.
 */
#include <cmath>
#include <set>
#include <sstream>

#include "rules/Geometry.h"
#include "rules/Step.h"
#include "support/Game.h"

namespace worm::testing {

namespace {

// Lets a check write its message as one chained expression and return the text; the cast holds
// only because every caller streams into its ostringstream.
std::string Fail(const std::ostream& s) { return static_cast<const std::ostringstream&>(s).str(); }

bool Adjacent(const Module1& m, Cell a, Cell b) {
    // Tries each direction from Left to Down through NextCell, so two cells count as adjacent when
    // one game step leads from one to the other, whatever NextCell does at the field's edge.
    for (int d = Left; d <= Down; ++d)
        if (NextCell(m, a, d) == b) return true;
    return false;
}

// The worm is one chain of neighbouring cells; only its last column may stand
// on the cell before it (the tick after growth) or on the head (growth itself).
std::string CheckChain(const Module1& m) {
    const WormTable& seg = m.Segments;
    const int n = seg.n();
    auto cell = [&](int i) { return SegmentCell(seg, i); };
    // Links from 1 to n-1 must be strictly adjacent; only the last link gets the looser test
    // below.
    for (int i = 1; i + 1 < n; ++i)
        if (!Adjacent(m, cell(i), cell(i + 1)))
            return "segments " + std::to_string(i) + " and " + std::to_string(i + 1) + " are apart";
    // The tail passes if it is adjacent to the segment before it, on that segment's cell, or on
    // the head's cell.
    if (!Adjacent(m, cell(n - 1), cell(n)) && cell(n - 1) != cell(n) && cell(1) != cell(n))
        return "the tail is apart from the worm";
    return {};
}

}  // namespace

std::string CheckInvariants(const Form1& form) {
    const Module1& m = form.state;
    const WormTable& seg = m.Segments;
    std::ostringstream why;
    const int n = seg.n();
    // Lengths outside 10 to 20 fail before any column is read, so the loops below stay within the
    // table.
    if (n < 10 || n > 20) return Fail(why << "worm length " << n);
    if (!seg.empty(0, 0) || !seg.empty(1, 0) || !seg.empty(2, 0))
        return Fail(why << "column 0 not empty");
    std::set<int> numbers;
    for (int i = 1; i <= n; ++i) {
        numbers.insert(seg(0, i));
        const int row = seg(1, i), col = seg(2, i);
        if (row < 1 || row > m.FieldRows || col < 1 || col > m.FieldCols)
            return Fail(why << "segment " << i << " outside the field at " << row << "," << col);
        const int k = seg(0, i);
        // Numbers must lie in 1 to n and name existing shapes; with the count check after the
        // loop, n distinct numbers among n copies make them a permutation.
        if (k < 1 || k > n || !form.Shape1.exists(k))
            return Fail(why << "column " << i << " names shape " << k);
        const Shape& s = form.Shape1(k);
        if (!s.visible() || s.top() != ShapeTop(m, row) || s.left() != ShapeLeft(m, col))
            return Fail(why << "shape of column " << i << " not shown on its cell");
        const uint32_t want = i == 1 ? HeadColour : BodyColour;
        if (s.fillColour() != want)
            return Fail(why << "shape of column " << i << " has the wrong colour");
    }
    if (std::string chain = CheckChain(m); !chain.empty()) return chain;
    if (static_cast<int>(numbers.size()) != n || form.Shape1.count() != n)
        return Fail(why << "shape numbers are not a permutation of 1 to " << n
                        << " with exactly those copies");
    if (form.Shape1(0).visible() || form.Shape1(0).fillColour() != BodyColour)
        return Fail(why << "the segment template changed");

    if (m.FoodRow == 0 && m.FoodCol == 0) {
        // No free cell was left: no food, and none shown.
        if (form.Shape2.visible()) return Fail(why << "food shown with no food cell");
    } else {
        // Food rows stop at FieldRows - 1 and columns at FieldCols - 1; its wall-grid cell is one
        // lower on each axis, (FoodRow - 1, FoodCol - 1), because that grid counts from 0.
        if (m.FoodRow < 1 || m.FoodRow > m.FieldRows - 1 || m.FoodCol < 1 ||
            m.FoodCol > m.FieldCols - 1)
            return Fail(why << "food outside rows 1-17, columns 1-29: " << m.FoodRow << ","
                            << m.FoodCol);
        if (m.Field(m.FoodRow - 1, m.FoodCol - 1) != 0) return Fail(why << "food on a wall");
        const Shape& food = form.Shape2;
        if (!food.visible() || food.top() != ShapeTop(m, m.FoodRow) ||
            food.left() != ShapeLeft(m, m.FoodCol) || food.width() != m.CellSize)
            return Fail(why << "food shape not shown on the food cell");
        if (RedOf(food.fillColour()) < 100) return Fail(why << "food red below 100");
    }
    // The food may share a cell with the worm only in the tick that ate it,
    // which is over between events.
    if (OnWorm(seg, {m.FoodRow, m.FoodCol})) return Fail(why << "food on the worm");

    // Walks rows 0 to FieldRows - 1 and columns 0 to FieldCols - 1, leaving out the grid's last
    // index on each axis; walls there are checked by the per-wall loop below.
    for (int r = 0; r <= m.Field.lastRow() - 1; ++r) {
        for (int c = 0; c <= m.Field.lastColumn() - 1; ++c) {
            const int k = m.Field(r, c);
            if (k == 0) continue;
            if (k < 0 || k > m.WallCount || !form.Shape4.exists(k))
                return Fail(why << "cell " << r << "," << c << " names no wall (" << k << ")");
            const Shape& wall = form.Shape4(k);
            if (!wall.visible() || wall.top() != WallTop(m, r) || wall.left() != WallLeft(m, c))
                return Fail(why << "wall " << k << " not shown on its cell " << r << "," << c);
        }
    }
    if (m.Field.lastRow() != m.FieldRows || m.Field.lastColumn() != m.FieldCols)
        return Fail(why << "wall grid resized to " << m.Field.lastRow() << ","
                        << m.Field.lastColumn());
    if (m.WallCount < 0) return Fail(why << "WallCount " << m.WallCount);
    // Every wall copy stands on a cell that names it (the spare row and column
    // included), so none is left behind when its cell is freed.
    int walls = 0;
    for (int k = 1; k <= m.WallCount; ++k) {
        if (!form.Shape4.exists(k)) continue;
        ++walls;
        const Shape& wall = form.Shape4(k);
        // Maps the shape's corner back to a grid cell; a fractional quotient means the shape is
        // off the grid, and contains keeps the Field lookup inside the grid.
        const double r = (wall.top() - WallOffset) / m.CellSize, c = wall.left() / m.CellSize;
        if (r != std::floor(r) || c != std::floor(c) || !m.Field.contains(int(r), int(c)) ||
            m.Field(int(r), int(c)) != k)
            return Fail(why << "wall " << k << " stands on no cell that names it");
    }
    // The loop counts only copies numbered 1 to WallCount, so any copy numbered above it makes the
    // total differ.
    if (form.Shape4.count() != walls) return Fail(why << "wall copies numbered past WallCount");
    const Shape& wallTemplate = form.Shape4(0);
    if (wallTemplate.visible() || wallTemplate.width() != m.CellSize ||
        wallTemplate.height() != m.CellSize)
        return Fail(why << "the wall template changed");

    // Any value other than 0 or -1 fails here, before the timer check below reads Paused as a
    // plain flag.
    if (m.Paused != 0 && m.Paused != -1) return Fail(why << "Paused " << m.Paused);
    // Paused, the window may sleep through the ticks; running, it must not.
    if (form.Timer1.idle() != (m.Paused != 0))
        return Fail(why << "timer " << (form.Timer1.idle() ? "idle" : "running") << " with Paused "
                        << m.Paused);
    if (m.LevelIndex < 0 || m.LevelIndex > 10) return Fail(why << "LevelIndex " << m.LevelIndex);
    if (m.Direction < Left || m.Direction > Down) return Fail(why << "Direction " << m.Direction);
    if (m.LastDirection != 0 && (m.LastDirection < Left || m.LastDirection > Down))
        return Fail(why << "LastDirection " << m.LastDirection);
    if (m.Bonus < 0) return Fail(why << "Bonus " << m.Bonus);
    if (form.Timer1.interval() < 0) return Fail(why << "timer interval " << form.Timer1.interval());
    return {};
}

}  // namespace worm::testing
