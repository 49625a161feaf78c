/*
 * Checks that CheckInvariants names each rule of a healthy game when that rule, and only that
 * rule, is broken. Each Corruption pairs a phrase the report must contain with a change to apply;
 * every row starts from a fresh Game that must pass first, so a failure points at that row's
 * change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rules/Geometry.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

// Moves segment i, its cell and its shape together, so only the chain breaks.
void MoveSegment(Game& g, int i, int row, int col) {
    // The model cell and the shape's top and left are set together through ShapeTop and ShapeLeft,
    // so the shape-on-cell checks still pass and only the adjacency of neighbouring segments
    // fails.
    Module1& m = g.m();
    m.Segments.set(1, i, static_cast<int16_t>(row));
    m.Segments.set(2, i, static_cast<int16_t>(col));
    Shape& s = g.form.Shape1(m.Segments(0, i));
    s.setTop(ShapeTop(m, row));
    s.setLeft(ShapeLeft(m, col));
}

// A wall in the last playable corner, where neither the fresh worm nor the
// food (rows 1 to 17 of 18) can be.
int CornerWall(Game& g) { return AddWall(g, 17, 29); }

struct Corruption {
    std::string broken;
    std::function<void(Game&)> apply;
};

// Each row breaks one rule of a healthy game; the checker must name that rule.
TEST(CheckInvariants, NamesEachBrokenRule) {
    // Some rows arrange more than one change so that exactly one rule breaks: "food on the worm"
    // moves the food shape as well, and the wall rows clear the grid first so that no other wall
    // rule fires.
    const Corruption rows[] = {
        {"worm length 9", [](Game& g) { g.m().Segments = WormTable(9); }},
        {"column 0 not empty", [](Game& g) { g.m().Segments.set(0, 0, 1); }},
        {"segment 1 outside the field", [](Game& g) { g.m().Segments.set(1, 1, 0); }},
        {"column 1 names shape 99", [](Game& g) { g.m().Segments.set(0, 1, 99); }},
        {"shape of column 1 not shown on its cell",
         [](Game& g) { g.form.Shape1(g.m().Segments(0, 1)).setVisible(false); }},
        {"shape of column 2 has the wrong colour",
         [](Game& g) { g.form.Shape1(g.m().Segments(0, 2)).setFillColour(HeadColour); }},
        {"segments 4 and 5 are apart", [](Game& g) { MoveSegment(g, 5, 12, 7); }},
        {"the tail is apart", [](Game& g) { MoveSegment(g, 10, 12, 2); }},
        {"not a permutation", [](Game& g) { g.form.Shape1.create(11); }},
        {"the segment template changed", [](Game& g) { g.form.Shape1(0).setVisible(true); }},
        {"food shown with no food cell", [](Game& g) { g.m().FoodRow = g.m().FoodCol = 0; }},
        {"food outside rows 1-17", [](Game& g) { g.m().FoodRow = 18; }},
        {"food on a wall", [](Game& g) { g.m().Field(g.m().FoodRow - 1, g.m().FoodCol - 1) = 1; }},
        {"food shape not shown on the food cell",
         [](Game& g) { g.form.Shape2.setLeft(g.form.Shape2.left() + 1); }},
        {"food red below 100", [](Game& g) { g.form.Shape2.setFillColour(Rgb(99, 0, 0)); }},
        {"food on the worm",
         [](Game& g) {
             Module1& m = g.m();
             // Segment 3 is a body cell and never the head.
             const Cell body = SegmentCell(m.Segments, 3);
             PutFood(g, body.row, body.col);
             g.form.Shape2.setTop(ShapeTop(m, body.row));
             g.form.Shape2.setLeft(ShapeLeft(m, body.col));
         }},
        {"cell 17,29 names no wall", [](Game& g) { g.m().Field(17, 29) = 99; }},
        {"not shown on its cell 17,29",
         [](Game& g) { g.form.Shape4(CornerWall(g)).setVisible(false); }},
        {"wall grid resized", [](Game& g) { g.m().Field = WallGrid(17, 29); }},
        {"WallCount -1",
         [](Game& g) {
             // An empty grid of the current size, so that only the count is wrong.
             g.m().Field = WallGrid(g.m().FieldRows, g.m().FieldCols);
             g.m().WallCount = -1;
         }},
        {"wall 1 stands on no cell that names it",
         [](Game& g) {
             g.m().Field = WallGrid(g.m().FieldRows, g.m().FieldCols);
             // With no walls, CornerWall creates wall 1 at 17,29; clearing that cell afterwards
             // leaves the wall's shape with no cell naming it.
             g.m().WallCount = 0;
             CornerWall(g);
             g.m().Field(17, 29) = 0;
         }},
        {"wall copies numbered past WallCount",
         [](Game& g) { g.form.Shape4.create(g.m().WallCount + 1); }},
        {"the wall template changed", [](Game& g) { g.form.Shape4(0).setVisible(true); }},
        {"Paused 1", [](Game& g) { g.m().Paused = 1; }},
        {"timer idle with Paused 0", [](Game& g) { g.form.Timer1.setIdle(true); }},
        {"LevelIndex 11", [](Game& g) { g.m().LevelIndex = 11; }},
        {"Direction 0", [](Game& g) { g.m().Direction = 0; }},
        {"LastDirection 41", [](Game& g) { g.m().LastDirection = 41; }},
        {"Bonus -1", [](Game& g) { g.m().Bonus = -1; }},
        {"timer interval -1", [](Game& g) { g.form.Timer1.setInterval(-1); }},
    };
    for (const Corruption& row : rows) {
        Game g;
        ASSERT_EQ(CheckInvariants(g.form), "") << "before: " << row.broken;
        row.apply(g);
        const std::string why = CheckInvariants(g.form);
        // A substring match, so the report may say more than this one phrase.
        EXPECT_TRUE(why.find(row.broken) != std::string::npos)
            << "broke \"" << row.broken << "\", the checker said \"" << why << "\"";
    }
}

}  // namespace
}  // namespace worm::testing
