/*
 * Pushes the game to its edges: Bonus at the largest 16-bit value, wall numbers in the editor near
 * that same limit, food placement on a field with one free candidate cell or none, and pointer
 * releases and presses at extreme, infinite, NaN and out-of-range coordinates. Each test ends with
 * CheckInvariants on the form, so no edge case may leave fields, shapes and counters out of step.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "keys/KeyCodes.h"
#include "support/Autopilot.h"
#include "support/Game.h"
#include "support/Snapshot.h"

namespace worm::testing {
namespace {

// start is the Bonus set before play, feeds the meals then eaten, and bonus and level the expected
// Bonus and LevelIndex.
struct BonusCase {
    const char* name;
    int16_t start;
    int feeds;
    int16_t bonus;
    int16_t level;
};

class BonusLimit : public ::testing::TestWithParam<BonusCase> {};

TEST_P(BonusLimit, StopsAt32767) {
    const BonusCase& c = GetParam();
    Game g;
    g.m().Bonus = c.start;
    PlayUntil(g, {.meals = c.feeds});
    ASSERT_FALSE(g.window.closed());
    EXPECT_EQ(g.m().Bonus, c.bonus);
    EXPECT_EQ(g.window.caption(), "Worm. Bonus=" + std::to_string(c.bonus));
    EXPECT_EQ(g.m().LevelIndex, c.level);
    EXPECT_EQ(CheckInvariants(g.form), "");
}

// 32766 plus one meal reaches 32767; from 32767 three more meals add nothing; 32759 plus one gives
// 32760, a multiple of ten, and so a change to level 1.
INSTANTIATE_TEST_SUITE_P(Scores, BonusLimit,
                         ::testing::Values(BonusCase{"ReachesIt", 32766, 1, 32767, 0},
                                           BonusCase{"StaysThere", 32767, 3, 32767, 0},
                                           BonusCase{"LastLevelChangeBelowIt", 32759, 1, 32760, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Release positions of cells for the client area after the first resize (608 x 450).
float ColumnX(int column) { return 9 + (column + 0.5f) * 598 / 30; }
float RowY(int row) { return 9 + (row + 0.5f) * 390 / 18; }

// Game(1, false) starts a game whose Form_Load waits, so the edits run inside the first wait of
// that load.
TEST(EditorLimit, AddsNoWallPastNumber32767) {
    Game g(1, false);
    Module1& m = g.m();
    const auto release = [&g](int row, int column) {
        g.form.Form_MouseUp(1, 0, ColumnX(column), RowY(row));
    };
    bool ran = false;
    g.window.atWait(1, [&] {
        m.WallCount = 32766;
        release(3, 5);
        // The new wall takes the number after WallCount, here 32767, and its shape is found under
        // that number.
        EXPECT_EQ(m.Field(3, 5), 32767);
        EXPECT_TRUE(g.form.Shape4.exists(32767));
        release(3, 7);
        EXPECT_EQ(m.Field(3, 7), 0) << "a wall past the last number";
        EXPECT_EQ(g.form.Shape4.count(), 1);
        // Releasing on an existing wall removes it, so the cell and its shape both go.
        release(3, 5);
        EXPECT_EQ(m.Field(3, 5), 0);
        EXPECT_EQ(g.form.Shape4.count(), 0);
        release(3, 5);
        EXPECT_EQ(m.Field(3, 5), 0);
        // WallCount stays at 32767 after the removal, so releasing the same cell again still finds
        // no number left to give.
        EXPECT_EQ(m.WallCount, 32767);
        ran = true;
    });
    g.form.Form_Load();
    ASSERT_TRUE(ran);
    EXPECT_EQ(CheckInvariants(g.form), "");

    // The next level load walks all those numbers and counts its own walls anew.
    PlayUntil(g, {.meals = 10});
    ASSERT_FALSE(g.window.closed());
    EXPECT_EQ(m.LevelIndex, 1);
    EXPECT_EQ(m.WallCount, g.form.Shape4.count());
    EXPECT_EQ(CheckInvariants(g.form), "");
}

struct FoodCase {
    const char* name;
    // Food coordinates are one higher than these wall-grid ones, as the expectations below show.
    int freeRow, freeColumn;  // the one candidate left free (wall grid), or -1
};

class FoodWithNoRoom : public ::testing::TestWithParam<FoodCase> {};

// Walls on every candidate cell the worm leaves, but the case's one; the last
// row and column, which food never uses, stay free.
TEST_P(FoodWithNoRoom, EndsTheSearch) {
    const FoodCase& c = GetParam();
    Game g;
    Module1& m = g.m();
    // The loops stop one short of the last row and column, leaving those free, and skip row 9,
    // columns 1 to 10, as well as the case's cell.
    for (int r = 0; r < m.FieldRows - 1; ++r)
        for (int col = 0; col < m.FieldCols - 1; ++col)
            if (!(r == 9 && col >= 1 && col <= 10) && !(r == c.freeRow && col == c.freeColumn))
                AddWall(g, r, col);
    g.form.Draw_Fud1();
    if (c.freeRow < 0) {
        // With no free candidate, Draw_Fud1 leaves the food at 0, 0 and hides its shape instead of
        // searching forever.
        EXPECT_EQ(m.FoodRow, 0);
        EXPECT_EQ(m.FoodCol, 0);
        EXPECT_FALSE(g.form.Shape2.visible());
    } else {
        EXPECT_EQ(m.FoodRow, c.freeRow + 1);
        EXPECT_EQ(m.FoodCol, c.freeColumn + 1);
        EXPECT_TRUE(g.form.Shape2.visible());
    }
    EXPECT_EQ(CheckInvariants(g.form), "");
}

INSTANTIATE_TEST_SUITE_P(Fields, FoodWithNoRoom,
                         ::testing::Values(FoodCase{"NoCandidateFree", -1, -1},
                                           FoodCase{"OneInTheMiddle", 4, 20},
                                           FoodCase{"OneInTheFirstCorner", 0, 0},
                                           FoodCase{"OneAtTheLastCandidate", 16, 28}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

struct PointCase {
    const char* name;
    float x, y;
    int row, column;  // the cell a release toggles, or -1 for none
};

class ExtremePointer : public ::testing::TestWithParam<PointCase> {};

// Every cell of the Field is counted, so a release that wrote anywhere but the named cell would
// show up as a second wall.
TEST_P(ExtremePointer, ReleaseTouchesOnlyTheCellItNames) {
    const PointCase& c = GetParam();
    Game g(1, false);
    g.window.atWait(1, [&g, &c] { g.form.Form_MouseUp(1, 0, c.x, c.y); });
    g.form.Form_Load();
    const Module1& m = g.m();
    int walls = 0;
    for (int r = 0; r <= m.Field.lastRow(); ++r)
        for (int col = 0; col <= m.Field.lastColumn(); ++col) walls += m.Field(r, col) != 0;
    if (c.row < 0) {
        EXPECT_EQ(walls, 0);
        EXPECT_EQ(m.WallCount, 0);
    } else {
        EXPECT_EQ(walls, 1);
        // The one wall a release adds on an empty field carries the number 1.
        EXPECT_EQ(m.Field(c.row, c.column), 1);
    }
    EXPECT_EQ(g.form.Shape4.count(), walls);
    EXPECT_EQ(CheckInvariants(g.form), "");
}

// A press while paused must unpause and set a direction from Left to Down, whatever the
// coordinates.
TEST_P(ExtremePointer, PressSteersAndChangesNothingElse) {
    const PointCase& c = GetParam();
    Game g;
    g.form.Form_KeyDown(Key::Space, 0);
    const Snapshot before = Take(g);
    g.form.Form_MouseDown(1, 0, c.x, c.y);
    EXPECT_EQ(g.m().Paused, 0);
    EXPECT_GE(g.m().Direction, Left);
    EXPECT_LE(g.m().Direction, Down);
    // Restoring Right and pausing again must give back the exact Snapshot, proving the press
    // touched nothing else.
    g.m().Direction = Right;
    g.form.Form_KeyDown(Key::Space, 0);
    EXPECT_TRUE(Take(g) == before);
}

// By the same scale, 100, 400 falls in row 18 and 607 in column 30, while 425 and 640 fall outside
// any cell.
INSTANTIATE_TEST_SUITE_P(
    Points, ExtremePointer,
    ::testing::Values(
        PointCase{"LargestFloats", FLT_MAX, FLT_MAX, -1, -1},
        PointCase{"LowestFloats", -FLT_MAX, -FLT_MAX, -1, -1},
        PointCase{"HugeX", 1e30f, 100, -1, -1}, PointCase{"HugeNegativeY", 100, -1e30f, -1, -1},
        PointCase{"NegativeZero", -0.0f, -0.0f, -1, -1},
        PointCase{"Denormals", FLT_TRUE_MIN, FLT_TRUE_MIN, -1, -1},
        PointCase{"NegativeDenormalX", -FLT_TRUE_MIN, 100, -1, -1},
        PointCase{"InfiniteX", INFINITY, 100, -1, -1},
        PointCase{"MinusInfiniteY", 100, -INFINITY, -1, -1}, PointCase{"NaNs", Nan, Nan, -1, -1},
        PointCase{"NaNY", 100, Nan, -1, -1}, PointCase{"PastTheSpareRow", 100, 425, -1, -1},
        PointCase{"PastTheSpareColumn", 640, 100, -1, -1},
        PointCase{"OrdinaryCell", 100, 100, 4, 4}, PointCase{"SpareRow", 100, 400, 18, 4},
        PointCase{"SpareColumn", 607, 100, 4, 30}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace worm::testing
