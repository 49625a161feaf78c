/*
 * Tests the wall editor of a running game. While the export button is visible, a mouse release
 * toggles a wall in the wall-grid cell under the pointer, and a press only resumes and steers. The
 * button writes the grid into the text box as one string of 0 and 1, row after row. ReleaseOn
 * turns a cell into client coordinates through EditorPoint, so each click aims at a real cell.
 * Wall numbers come from WallCount and are never given out again. Cases cover the 16-bit limit,
 * numbers that a level load leaves in the spare row or column, and releases that window.atWait
 * hooks inject during the first Form_Load. CheckInvariants is checked after each change.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "keys/KeyCodes.h"
#include "rules/Geometry.h"
#include "rules/LevelMaps.h"
#include "rules/Numbers.h"
#include "support/Autopilot.h"
#include "support/EditorPoint.h"
#include "support/Game.h"
#include "support/Snapshot.h"

namespace worm::testing {
namespace {

// A release in the middle of wall-grid cell (row, column), by the client size
// as it stands now.
void ReleaseOn(Form1& f, int row, int column, int16_t button = 1) {
    // The client size is read at call time, so the point still hits the middle of the cell after a
    // resize.
    const Point p =
        EditorPoint(f.state, row, column, f.window().clientWidth(), f.window().clientHeight());
    // Only the release is sent, because a press would also resume the game and steer the worm.
    f.Form_MouseUp(button, 0, static_cast<float>(p.x), static_cast<float>(p.y));
}

// Copies every cell up to lastRow and lastColumn in row order, so a comparison of two copies
// catches a change in any cell.
std::vector<int16_t> Cells(const WallGrid& field) {
    std::vector<int16_t> cells;
    for (int r = 0; r <= field.lastRow(); ++r)
        for (int c = 0; c <= field.lastColumn(); ++c) cells.push_back(field(r, c));
    return cells;
}

// The export of an empty grid. The export indexes below put (17, 29) at 539, so its length is 18 ×
// 30.
const std::string NoWalls(MapLength, '0');

// A started game with the export button shown again, as during the first load.
class Editor : public ::testing::Test {
protected:
    // Releases only edit while Command1 is visible (see EditorInactive). The pixel arithmetic in
    // pointerCases assumes the 608 × 450 client size that is asserted here.
    void SetUp() override {
        g.form.Command1.setVisible(true);
        ASSERT_EQ(g.window.clientWidth(), 608);
        ASSERT_EQ(g.window.clientHeight(), 450);
    }
    // Each click replaces the text box's whole text, so the returned string is this export alone.
    std::string Export() {
        g.form.Command1_Click();
        return g.form.Text1.text();
    }

    Game g;
};

// --- Export ---------------------------------------------------------------

// Every built-in map exported after its load: LevelLoaderTest's
// WritingTheGridBackGivesTheLoadedMap, which loads them one after another.

struct ExportPositionCase {
    // The index follows row * 30 + column. For example, (9, 11) gives 270 + 11 = 281.
    int row;
    int column;
    size_t index;
};

TEST_F(Editor, ExportWritesRowsInOrderFromCellZeroZero) {
    ASSERT_EQ(Export(), NoWalls);
    // The cases check both ends of the first and last rows, plus the row break: (1, 0) lands at
    // 30, just after (0, 29) at 29.
    const ExportPositionCase cases[] = {{0, 0, 0},    {0, 29, 29},  {1, 0, 30},
                                        {9, 11, 281}, {17, 0, 510}, {17, 29, 539}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row << "," << c.column);
        ReleaseOn(g.form, c.row, c.column);
        std::string expected = NoWalls;
        expected[c.index] = '1';
        EXPECT_EQ(Export(), expected);
        // A second release clears the wall, so each case starts from an empty grid. The assert
        // stops the loop if the cell did not clear.
        ReleaseOn(g.form, c.row, c.column);
        ASSERT_EQ(g.m().Field(c.row, c.column), 0);
    }
}

TEST_F(Editor, ExportShowsTheTextBoxAndReplacesItsWholeText) {
    ASSERT_FALSE(g.form.Text1.visible());
    EXPECT_EQ(Export(), NoWalls);
    EXPECT_TRUE(g.form.Text1.visible());

    // A wall at (0, 0) shows up as a leading 1 in the export.
    ReleaseOn(g.form, 0, 0);
    EXPECT_EQ(Export(), "1" + NoWalls.substr(1));
    ReleaseOn(g.form, 0, 0);
    EXPECT_EQ(Export(), NoWalls);
    EXPECT_TRUE(g.form.Text1.visible());
}

// --- Where the pointer lands -------------------------------------------------

struct PointerCase {
    // Must be a valid test-name identifier, because both PrintTo and the name generator in
    // INSTANTIATE_TEST_SUITE_P use it.
    const char* name;
    float x;
    float y;
    std::optional<std::pair<int, int>> cell;  // none: a release does nothing
};
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

// Worked through the formulas below: x = 100 gives floor(91 * 30 / 598) = 4; y = 420 gives
// floor(411 * 18 / 390) = 18, the spare row; y = 421 gives 19, which is past that row.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// The client area is 608 x 450: row = floor((y - 9) * 18 / 390),
// column = floor((x - 9) * 30 / 598). Past those, a float's limits.
const PointerCase pointerCases[] = {
    {"FirstCellStartsAtNine", 9, 9, std::pair{0, 0}},
    {"OrdinaryCell", 100, 100, std::pair{4, 4}},
    {"LeftOfNine", 8.99f, 200, std::nullopt},
    {"AboveNine", 200, 8.99f, std::nullopt},
    {"TopLeftCorner", 0, 0, std::nullopt},
    {"LastPixelColumnIsTheSpareColumn", 607, 200, std::pair{8, 30}},
    {"SpareRow", 200, 420, std::pair{18, 9}},
    {"BelowTheSpareRow", 200, 421, std::nullopt},
    {"LastPixelRow", 300, 449, std::nullopt},
    {"RightOfTheSpareColumn", 640, 200, std::nullopt},
    {"LargestFloats", FLT_MAX, FLT_MAX, std::nullopt},
    {"LowestFloats", -FLT_MAX, -FLT_MAX, std::nullopt},
    {"HugeX", 1e30f, 100, std::nullopt},
    {"HugeNegativeY", 100, -1e30f, std::nullopt},
    {"NegativeZero", -0.0f, -0.0f, std::nullopt},
    {"Denormals", FLT_TRUE_MIN, FLT_TRUE_MIN, std::nullopt},
    {"NegativeDenormalX", -FLT_TRUE_MIN, 100, std::nullopt},
    {"InfiniteX", INFINITY, 100, std::nullopt},
    {"MinusInfiniteY", 100, -INFINITY, std::nullopt},
    {"NaNs", Nan, Nan, std::nullopt},
    {"NaNY", 100, Nan, std::nullopt},
};

class PointerTest : public ::testing::TestWithParam<PointerCase> {};

// Each button gets a fresh Game, so toggles from one button cannot undo those from another.
TEST_P(PointerTest, ReleaseTogglesTheCellUnderIt) {
    const PointerCase& c = GetParam();
    // Any button toggles.
    for (int16_t button : {1, 2, 4}) {
        SCOPED_TRACE(button);
        Game g;
        g.form.Command1.setVisible(true);
        const std::vector<int16_t> before = Cells(g.m().Field);

        // Infinite, NaN and huge coordinates must be ignored without throwing.
        ASSERT_NO_THROW(g.form.Form_MouseUp(button, 0, c.x, c.y));
        EXPECT_EQ(CheckInvariants(g.form), "");

        // A release off the grid must leave every cell, the count and the shapes as they were.
        if (!c.cell) {
            EXPECT_EQ(Cells(g.m().Field), before);
            EXPECT_EQ(g.m().WallCount, 0);
            EXPECT_EQ(g.form.Shape4.count(), 0);
            continue;
        }
        // The first wall in an empty game gets number 1, so Shape4(1) must be its shape, placed at
        // WallBox for that cell.
        const auto [row, column] = *c.cell;
        EXPECT_EQ(g.m().Field(row, column), 1);
        EXPECT_EQ(g.m().WallCount, 1);
        EXPECT_EQ(g.form.Shape4.count(), 1);
        ASSERT_TRUE(g.form.Shape4.exists(1));
        const Shape& wall = g.form.Shape4(1);
        EXPECT_TRUE(wall.visible());
        EXPECT_EQ(wall.box(), WallBox(g.m(), row, column));
        // The spare row and column are never exported.
        g.form.Command1_Click();
        // The export stays all zeros exactly when the wall lies in row 18 or column 30.
        EXPECT_EQ(g.form.Text1.text() == NoWalls, row == 18 || column == 30);
    }
}

// Wherever it lands, a press of a paused game only resumes it and steers.
TEST_P(PointerTest, PressSteersAndChangesNothingElse) {
    const PointerCase& c = GetParam();
    Game g;
    // Pauses first, so the test can check that the press resumes.
    g.form.Form_KeyDown(Key::Space, 0);
    const Snapshot before = Take(g);
    g.form.Form_MouseDown(1, 0, c.x, c.y);
    EXPECT_EQ(g.m().Paused, 0);
    // The direction only has to be one of the four, taken as the range from Left to Down.
    EXPECT_GE(g.m().Direction, Left);
    EXPECT_LE(g.m().Direction, Down);
    // Puts the direction and pause back as they were before. After that, an equal snapshot shows
    // the press changed nothing else.
    g.m().Direction = Right;
    g.form.Form_KeyDown(Key::Space, 0);
    EXPECT_TRUE(Take(g) == before);
}

INSTANTIATE_TEST_SUITE_P(Editor, PointerTest, ::testing::ValuesIn(pointerCases),
                         [](const auto& info) { return info.param.name; });

// --- Wall numbers -----------------------------------------------------------

TEST_F(Editor, SecondReleaseOnACellRemovesItsWallAndKeepsTheCount) {
    // WallCount counts the numbers given out, not the walls still standing, so removing the wall
    // leaves it at 1.
    ReleaseOn(g.form, 4, 7);
    ASSERT_EQ(g.m().Field(4, 7), 1);
    ReleaseOn(g.form, 4, 7);
    EXPECT_EQ(g.m().Field(4, 7), 0);
    EXPECT_EQ(g.m().WallCount, 1);
    EXPECT_FALSE(g.form.Shape4.exists(1));
    EXPECT_EQ(g.form.Shape4.count(), 0);
    EXPECT_EQ(CheckInvariants(g.form), "");
}

TEST_F(Editor, FreedNumbersAreNotGivenOutAgain) {
    ReleaseOn(g.form, 2, 2);
    ReleaseOn(g.form, 2, 3);
    // The walls are numbered in turn: (2, 2) gets 1 and (2, 3) gets 2. Number 1 is then freed, and
    // (5, 5) gets 3, not 1.
    ReleaseOn(g.form, 2, 2);  // frees number 1
    ReleaseOn(g.form, 5, 5);
    EXPECT_EQ(g.m().Field(5, 5), 3);
    EXPECT_EQ(g.m().Field(2, 3), 2);
    EXPECT_EQ(g.m().WallCount, 3);
    EXPECT_FALSE(g.form.Shape4.exists(1));
    EXPECT_EQ(CheckInvariants(g.form), "");
}

// Wall numbers are 16-bit: at the last one the editor adds no wall but still
// removes one, and the next level load walks every number up to it. During
// the first load, where the editor is live, the load's own loops see it too.
TEST(EditorDuringFirstLoad, AtTheLastNumberAddsNothingButStillRemoves) {
    // An unstarted game: Form_Load runs the first load and calls the hook at its first wait.
    Game g(1, false);
    Module1& m = g.m();
    bool ran = false;
    g.window.atWait(1, [&] {
        // Sets WallCount one below the limit, so the next wall gets Int16Max itself.
        m.WallCount = Int16Max - 1;
        ReleaseOn(g.form, 3, 3);
        ASSERT_EQ(m.Field(3, 3), Int16Max);
        EXPECT_TRUE(g.form.Shape4.exists(Int16Max));

        // With no number left, the cell stays empty and only one wall shape exists.
        ReleaseOn(g.form, 3, 4);
        EXPECT_EQ(m.Field(3, 4), 0) << "a wall past the last number";
        EXPECT_EQ(m.WallCount, Int16Max);
        EXPECT_EQ(g.form.Shape4.count(), 1);

        ReleaseOn(g.form, 3, 3);
        EXPECT_EQ(m.Field(3, 3), 0);
        EXPECT_EQ(g.form.Shape4.count(), 0);
        // Its number is not given out again either.
        ReleaseOn(g.form, 3, 3);
        EXPECT_EQ(m.Field(3, 3), 0);
        EXPECT_EQ(m.WallCount, Int16Max);
        ran = true;
    });
    g.form.Form_Load();
    ASSERT_TRUE(ran);
    EXPECT_EQ(CheckInvariants(g.form), "");

    // Ten meals move play to level index 1. There the count and shapes must match map 1's walls
    // alone, with no trace of Int16Max.
    PlayUntil(g, {.meals = 10});
    ASSERT_FALSE(g.window.closed());
    EXPECT_EQ(m.LevelIndex, 1);
    EXPECT_EQ(m.WallCount, WallsOfMap(1));
    EXPECT_EQ(g.form.Shape4.count(), WallsOfMap(1));
    EXPECT_EQ(CheckInvariants(g.form), "");
}

// A number in the spare row or column outlives a level load, which destroys
// its shape but does not rewrite that cell.
struct StaleCase {
    const char* name;
    int row;
    int column;
    int map;
    // With 0, the wall comes from an editor release in map 0 and gets number 1. Otherwise the
    // number is written straight into the cell before the given map loads.
    int16_t number;  // 0: added by a release instead
};
void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

const StaleCase staleCases[] = {
    {"SpareRowAddedByTheEditor", 18, 5, 0, 0},
    {"SpareColumnPastTheLastWall", 3, 30, 1, 500},
};

class StaleNumberTest : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleNumberTest, RemovingItFreesTheCell) {
    const StaleCase& c = GetParam();
    Game g;
    g.form.Command1.setVisible(true);
    if (c.number == 0)
        ReleaseOn(g.form, c.row, c.column);
    else
        g.m().Field(c.row, c.column) = c.number;
    // Contur_Load reloads the map at LevelIndex. The cell keeps its number, but the shape is gone.
    g.m().LevelIndex = static_cast<int16_t>(c.map);
    g.form.Contur_Load();
    const int16_t stale = g.m().Field(c.row, c.column);
    ASSERT_NE(stale, 0);
    ASSERT_FALSE(g.form.Shape4.exists(stale));
    const int16_t wallCount = g.m().WallCount;
    const int walls = g.form.Shape4.count();

    // Removing the wall must clear the cell without finding a shape, and must change neither
    // WallCount nor the number of shapes.
    ASSERT_NO_THROW(ReleaseOn(g.form, c.row, c.column));

    EXPECT_EQ(g.m().Field(c.row, c.column), 0);
    EXPECT_EQ(g.m().WallCount, wallCount);
    EXPECT_EQ(g.form.Shape4.count(), walls);
    EXPECT_EQ(CheckInvariants(g.form), "");
}

INSTANTIATE_TEST_SUITE_P(Editor, StaleNumberTest, ::testing::ValuesIn(staleCases),
                         [](const auto& info) { return info.param.name; });

// --- When the editor is active ----------------------------------------------

TEST(EditorInactive, ReleaseChangesNothingWhilePressStillSteers) {
    Game g;
    // The button is hidden, so the editor is off. Space then pauses the game.
    ASSERT_FALSE(g.form.Command1.visible());
    g.form.Form_KeyDown(Key::Space, 0);
    const std::vector<int16_t> before = Cells(g.m().Field);
    const Shape& head = g.form.Shape1(g.m().Segments(0, 1));
    // The point is 40 pixels below the head's top, so the press steers the worm down.
    const float x = static_cast<float>(head.left()) + 10;
    const float y = static_cast<float>(head.top()) + 40;

    g.form.Form_MouseDown(1, 0, x, y);
    g.form.Form_MouseUp(1, 0, x, y);
    // A release aimed squarely at a grid cell is ignored too.
    ReleaseOn(g.form, 2, 2);

    EXPECT_EQ(g.m().Direction, Down);
    EXPECT_EQ(g.m().Paused, 0);
    EXPECT_EQ(Cells(g.m().Field), before);
    EXPECT_EQ(g.m().WallCount, 0);
    EXPECT_EQ(g.form.Shape4.count(), 0);
    g.form.Command1_Click();
    EXPECT_EQ(g.form.Text1.text(), NoWalls);
}

// The worm starts with its head on grid row 10, column 11 heading right, so
// its first step enters wall cell (9, 11).
constexpr int AheadRow = 9;
constexpr int AheadColumn = 11;

TEST(EditorDuringFirstLoad, WallAheadEndsTheGameOnTheFirstTick) {
    Game g(1, false);
    // Wait 3 falls inside the first load, while the editor is live.
    g.window.atWait(3, [&g] { ReleaseOn(g.form, AheadRow, AheadColumn); });
    g.form.Form_Load();

    ASSERT_NE(g.m().Field(AheadRow, AheadColumn), 0);
    // The head's next cell, in grid coordinates, is the wall cell plus one on each axis.
    ASSERT_EQ(g.nextHeadCell(), (Cell{AheadRow + 1, AheadColumn + 1}));
    EXPECT_EQ(CheckInvariants(g.form), "");
    EXPECT_FALSE(g.form.Command1.visible());

    // One tick runs into the wall: exactly one message is shown, and the window closes.
    g.tick();
    EXPECT_EQ(g.window.messages, std::vector<std::string>{"Конец игры!  0"});
    EXPECT_TRUE(g.window.closed());
}

TEST(EditorDuringFirstLoad, FoodIsNotPlacedOnAnAddedWall) {
    // Food draws aimed at grid row 3, column 4 (wall cell 2, 3).
    const std::deque<double> aim{2.5 / 17, 3.5 / 29};
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall);
        Game g(1, false);
        g.random.script = aim;
        // The wall is added during the first load, before the food is placed.
        if (wall) g.window.atWait(3, [&g] { ReleaseOn(g.form, 2, 3); });
        g.form.Form_Load();

        // Both scripted draws were used up, so the food rule read exactly these values.
        ASSERT_TRUE(g.random.script.empty());
        EXPECT_EQ(g.m().Field(2, 3) != 0, wall);
        // The food sits on grid (3, 4) only when no wall was added there.
        EXPECT_EQ(g.m().FoodRow == 3 && g.m().FoodCol == 4, !wall);
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
}

}  // namespace
}  // namespace worm::testing
