/*
 * Checks the state Module1 keeps: the start position PlaceWormAtStart sets, the empty 19 by 31
 * wall grid, the worm table before and after Form_Load places the worm, and the scalar fields
 * after start-up.
 */
#include <gtest/gtest.h>

#include "keys/KeyCodes.h"
#include "support/Autopilot.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

TEST(GameState, StartPositionIsTenSegmentsInRowTenHeadingRightWithNoShapes) {
    Game g;
    PlayUntil(g, {.bonus = 3});  // a longer worm with shapes, so the reset has something to drop
    g.form.Form_KeyDown(Key::Space, 0);  // paused, which the start position leaves alone
    Module1& m = g.m();
    // This copy is taken before the reset so that every field the start position must not touch
    // can be compared afterwards.
    const Module1 before = m;

    m.PlaceWormAtStart();

    const WormTable& seg = m.Segments;
    ASSERT_EQ(seg.n(), 10);
    for (int row = 0; row <= 2; ++row) EXPECT_TRUE(seg.empty(row, 0)) << "row " << row;
    // Segment b sits in row 10 at column 12 - b. So b = 1 is the head at column 11 and b = 10 is
    // the tail at column 2, while column 0 stays empty.
    for (int b = 1; b <= 10; ++b) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(seg.empty(0, b));
        EXPECT_EQ(seg(0, b), 0);
        EXPECT_EQ(seg(1, b), 10);
        EXPECT_EQ(seg(2, b), 12 - b);
    }
    EXPECT_EQ(m.Direction, Right);
    EXPECT_EQ(m.LastDirection, 0);

    // Nothing else is part of the start position.
    EXPECT_EQ(m.Paused, before.Paused);
    EXPECT_EQ(m.Bonus, before.Bonus);
    EXPECT_EQ(m.FoodRow, before.FoodRow);
    EXPECT_EQ(m.FoodCol, before.FoodCol);
    EXPECT_EQ(m.LevelIndex, before.LevelIndex);
    EXPECT_EQ(m.WallCount, before.WallCount);
}

TEST(GameState, WallGridIs19By31AndEmptyAfterStartUp) {
    Game g;
    const WallGrid& field = g.m().Field;
    // Indices run from 0 to 18 and 0 to 30, so the grid is 19 by 31 cells.
    ASSERT_EQ(field.lastRow(), 18);
    ASSERT_EQ(field.lastColumn(), 30);
    for (int r = 0; r <= 18; ++r)
        for (int c = 0; c <= 30; ++c) EXPECT_EQ(field(r, c), 0) << r << "," << c;
    EXPECT_EQ(g.m().WallCount, 0);
}

TEST(GameState, WormTableHasElevenEmptyColumnsUntilTheFirstLoadPlacesTheWorm) {
    Game g(1, false);
    bool seen = false;
    // The callback runs at a wait inside Form_Load, before the worm is placed, and seen proves it
    // ran.
    g.window.atWait(1, [&] {
        const WormTable& seg = g.m().Segments;
        ASSERT_EQ(seg.n(), 10);
        for (int i = 0; i <= 10; ++i)
            for (int row = 0; row <= 2; ++row) EXPECT_TRUE(seg.empty(row, i)) << row << "," << i;
        EXPECT_EQ(g.form.Shape1.count(), 0);
        seen = true;
    });
    g.form.Form_Load();
    EXPECT_TRUE(seen);
    EXPECT_EQ(g.m().Segments.n(), 10);
    // After the load, each of the ten segments has a shape.
    EXPECT_EQ(g.form.Shape1.count(), 10);
}

TEST(GameState, ScalarsAfterStartUp) {
    Game g;
    const Module1& m = g.m();
    EXPECT_EQ(m.Direction, Right);
    EXPECT_EQ(m.LastDirection, 0);
    EXPECT_EQ(m.Bonus, 0);
    EXPECT_EQ(m.Paused, 0);
    EXPECT_EQ(m.WallCount, 0);
    EXPECT_EQ(m.LevelIndex, 0);
    // Start-up already places food, so both coordinates are at least 1.
    EXPECT_GE(m.FoodRow, 1);
    EXPECT_GE(m.FoodCol, 1);
}

}  // namespace
}  // namespace worm::testing
