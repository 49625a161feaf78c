#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "rules/Step.h"

namespace worm {
void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.row << ", " << c.col << ")"; }
}  // namespace worm

namespace worm::testing {
namespace {

// An empty field of `rows` by `cols` worm cells with its wall grid.
Module1 Field(int16_t rows, int16_t cols) {
    Module1 m;
    m.FieldRows = rows;
    m.FieldCols = cols;
    m.Field = WallGrid(rows, cols);
    return m;
}

TEST(NextCell, StepsOneCellAndWrapsAtEveryEdge) {
    const struct {
        int16_t rows, cols;
        Cell from;
        int direction;
        Cell to;
    } cases[] = {
        {18, 30, {10, 11}, Right, {10, 12}},
        {18, 30, {10, 11}, Left, {10, 10}},
        {18, 30, {10, 11}, Up, {9, 11}},
        {18, 30, {10, 11}, Down, {11, 11}},
        {18, 30, {5, 30}, Right, {5, 1}},
        {18, 30, {5, 1}, Left, {5, 30}},
        {18, 30, {1, 7}, Up, {18, 7}},
        {18, 30, {18, 7}, Down, {1, 7}},
        {18, 30, {18, 30}, Right, {18, 1}},
        {18, 30, {18, 30}, Down, {1, 30}},
        // The field's own size, not 18 by 30.
        {5, 4, {5, 4}, Down, {1, 4}},
        {5, 4, {5, 4}, Right, {5, 1}},
        {5, 4, {1, 1}, Up, {5, 1}},
        {5, 4, {1, 1}, Left, {1, 4}},
        // No direction yet, or a code that is none: the cell itself.
        {18, 30, {10, 11}, 0, {10, 11}},
        {18, 30, {10, 11}, 41, {10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rows << "x" << c.cols << " direction " << c.direction);
        EXPECT_EQ(NextCell(Field(c.rows, c.cols), c.from, c.direction), c.to);
    }
}

TEST(AppliedDirection, AReversalKeepsTheLastDirectionAndAnythingElseGoes) {
    const struct {
        int16_t last, requested, applied;
    } cases[] = {
        {Right, Left, Right},
        {Left, Right, Left},
        {Up, Down, Up},
        {Down, Up, Down},
        {Right, Right, Right},
        {Right, Up, Up},
        {Right, Down, Down},
        {Left, Left, Left},
        {Left, Up, Up},
        {Left, Down, Down},
        {Up, Up, Up},
        {Up, Left, Left},
        {Up, Right, Right},
        {Down, Down, Down},
        {Down, Left, Left},
        {Down, Right, Right},
        // Before the first step of a level nothing counts as a reversal.
        {0, Left, Left},
        {0, Right, Right},
        {0, Up, Up},
        {0, Down, Down},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppliedDirection(c.requested, c.last), c.applied)
            << "requested " << c.requested << " after " << c.last;
}

// A worm of four: head (5, 5), then (5, 4), (5, 3) and the tail (6, 3); a wall
// on worm cell (3, 8).
class Occupancy : public ::testing::Test {
protected:
    Occupancy() : m(Field(18, 30)) {
        const Cell cells[] = {{5, 5}, {5, 4}, {5, 3}, {6, 3}};
        m.Segments = WormTable(4);
        for (int i = 1; i <= 4; ++i) {
            m.Segments.set(1, i, static_cast<int16_t>(cells[i - 1].row));
            m.Segments.set(2, i, static_cast<int16_t>(cells[i - 1].col));
        }
        m.Field(2, 7) = 1;
    }
    Module1 m;
};

TEST_F(Occupancy, CollisionIsAWallOrAnyColumnButTheHead) {
    const struct {
        Cell head;
        bool ends;
    } cases[] = {
        {{3, 8}, true},   // the wall
        {{5, 4}, true},   // the neck
        {{6, 3}, true},   // the tail, when it has not moved on
        {{5, 5}, false},  // column 1 is the head itself
        {{4, 8}, false},  // below the wall
        {{3, 7}, false},  // left of the wall
        {{6, 5}, false},  // the head's column, the tail's row
    };
    for (const auto& c : cases)
        EXPECT_EQ(Collides(m, c.head), c.ends) << c.head.row << "," << c.head.col;
}

TEST_F(Occupancy, AFreeCellHasNoWallAndNoSegmentWithBothItsRowAndColumn) {
    const struct {
        Cell cell;
        bool free;
    } cases[] = {
        {{5, 5}, false},
        {{5, 3}, false},
        {{6, 3}, false},
        {{3, 8}, false},
        // Row of one segment, column of another: free.
        {{6, 5}, true},
        {{5, 6}, true},
        {{3, 9}, true},
        {{17, 29}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFree(m, c.cell), c.free) << c.cell.row << "," << c.cell.col;
}

TEST_F(Occupancy, OnWormFromAColumnLooksOnlyFromThereToTheTail) {
    EXPECT_TRUE(OnWorm(m.Segments, {5, 5}));
    EXPECT_FALSE(OnWorm(m.Segments, {5, 5}, 2));
    EXPECT_TRUE(OnWorm(m.Segments, {6, 3}, 4));
    EXPECT_FALSE(OnWorm(m.Segments, {5, 3}, 4));
}

TEST_F(Occupancy, TheNextHeadCellRefusesAReversal) {
    m.LastDirection = Right;
    const struct {
        int16_t direction;
        Cell next;
    } cases[] = {{Right, {5, 6}}, {Left, {5, 6}}, {Up, {4, 5}}, {Down, {6, 5}}};
    for (const auto& c : cases) {
        m.Direction = c.direction;
        EXPECT_EQ(NextHeadCell(m), c.next) << c.direction;
    }
}

// The cells a map must leave free: the worm's ten at its start, head first,
// in row 10 from column 11 back to 2, and the one ahead of its head; on any
// field, from the same start position. The editor and the level file both
// ask here, so they cannot disagree.
TEST(WormStartCells, TheWormsStartAndTheCellAheadOfItsHead) {
    const struct {
        int16_t rows, cols;
        Cell ahead;
    } cases[] = {{18, 30, {10, 12}}, {12, 12, {10, 12}}, {12, 11, {10, 1}}};
    for (const auto& c : cases) {
        const WormStart start = WormStartCells(c.rows, c.cols);
        std::vector<Cell> body;
        for (int col = 11; col >= 2; --col) body.push_back({10, col});
        EXPECT_EQ(start.body, body) << c.rows << " by " << c.cols;
        EXPECT_EQ(start.ahead, c.ahead) << c.rows << " by " << c.cols;
    }
}

}  // namespace
}  // namespace worm::testing
