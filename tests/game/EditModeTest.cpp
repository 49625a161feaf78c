#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/LevelFile.h"
#include "keys/KeyCodes.h"
#include "rules/Geometry.h"
#include "rules/LevelMaps.h"
#include "support/EditorPoint.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

// A press and release in the middle of wall-grid cell (row, column), as a
// player's click arrives.
void ClickOn(Game& g, int row, int column) {
    const Point p =
        EditorPoint(g.m(), row, column, g.window.clientWidth(), g.window.clientHeight());
    g.form.Form_MouseDown(1, 0, static_cast<float>(p.x), static_cast<float>(p.y));
    g.form.Form_MouseUp(1, 0, static_cast<float>(p.x), static_cast<float>(p.y));
}

// Started with --edit: the exports go to `printed`.
struct Editing : public ::testing::Test {
    std::ostringstream printed;
    Game g{1, true, {.levels = {}, .edit = true, .exports = &printed}};
};

TEST_F(Editing, TheEditorStaysOpenAndTheTimerStillUntilReturn) {
    EXPECT_TRUE(g.form.Command1.visible());
    const Cell head = g.head();
    // Keys that are not Return keep it open; Space's pause is its own business.
    for (const int16_t key : {Key::Space, Key::Space, Key::Letter('A'), Key::Right, Key::Up,
                              Key::Pause, Key::Pause, Key::Tab}) {
        g.form.Form_KeyDown(key, 0);
        g.tick();
        EXPECT_TRUE(g.form.Command1.visible()) << key;
        EXPECT_EQ(g.form.Timer1.interval(), 0) << key;
    }
    EXPECT_EQ(g.window.ticksDelivered, 0);
    EXPECT_EQ(g.head(), head);

    g.form.Form_KeyDown(Key::Enter, 0);
    EXPECT_FALSE(g.form.Command1.visible());
    EXPECT_EQ(g.form.Timer1.interval(), 300);
    g.tick();
    EXPECT_EQ(g.head(), (Cell{head.row, head.col + 1}));
    EXPECT_EQ(CheckInvariants(g.form), "");
    // Once the game runs, releases draw nothing.
    ClickOn(g, 2, 2);
    EXPECT_EQ(g.m().Field(2, 2), 0);
}

TEST_F(Editing, ReleasesToggleWallsAndEachExportIsPrintedAsALine) {
    ClickOn(g, 0, 0);
    ClickOn(g, 4, 20);
    ClickOn(g, 17, 29);
    g.form.Command1_Click();
    const std::string first = MapWith({{0, 0}, {4, 20}, {17, 29}});
    EXPECT_EQ(g.form.Text1.text(), first);
    EXPECT_TRUE(g.form.Text1.visible());

    ClickOn(g, 4, 20);  // and off again
    g.form.Command1_Click();
    const std::string second = MapWith({{0, 0}, {17, 29}});
    EXPECT_EQ(g.form.Text1.text(), second);
    EXPECT_EQ(printed.str(), first + "\n" + second + "\n");
    EXPECT_EQ(CheckInvariants(g.form), "");

    // The game starts with the walls drawn, and the text box out of the way.
    g.form.Form_KeyDown(Key::Enter, 0);
    EXPECT_FALSE(g.form.Text1.visible());
    EXPECT_EQ(MapString(g.m().Field), second);
}

TEST_F(Editing, PressesThatDrewWallsLeaveTheWormHeadingRight) {
    // A press above the head steers up; so do the others, far off the worm.
    ClickOn(g, 2, 10);
    ClickOn(g, 1, 12);
    ASSERT_EQ(g.m().Direction, Up);
    g.form.Form_KeyDown(Key::Enter, 0);
    EXPECT_EQ(g.m().Direction, Right);
    EXPECT_EQ(g.m().LastDirection, 0);
    const Cell head = g.head();
    g.tick();
    EXPECT_EQ(g.head(), (Cell{head.row, head.col + 1}));
}

TEST(EditMode, ReturnDuringTheFirstFlyInStartsTheGameOnceItHasLanded) {
    const std::string border = MapWith({{0, 0}, {0, 29}, {17, 0}, {17, 29}, {5, 15}});
    Game g(1, false, {.levels = {border}, .edit = true, .exports = nullptr});
    bool intervalDuringLoad = true;
    g.window.atWait(2, [&g, &intervalDuringLoad] {
        g.form.Form_KeyDown(Key::Enter, 0);
        // No tick may come while the walls fly.
        intervalDuringLoad = g.form.Timer1.interval() != 0;
    });
    g.form.Form_Load();
    ASSERT_GT(g.window.waits, 2);
    EXPECT_FALSE(intervalDuringLoad);
    EXPECT_FALSE(g.form.Command1.visible());
    EXPECT_EQ(g.form.Timer1.interval(), 300);
    EXPECT_EQ(MapString(g.m().Field), border);
    EXPECT_EQ(CheckInvariants(g.form), "");
}

// In the editor keys are the game's and only a click exports, so the button
// takes no keys from the first frame on, the whole first load included.
// Without the option it is the rules' own button, which a key may click.
TEST(EditMode, OnlyWithTheOptionDoesTheExportButtonTakeNoKeys) {
    for (const bool edit : {false, true}) {
        Game g(1, false, {.levels = {}, .edit = edit, .exports = nullptr});
        EXPECT_EQ(g.form.Command1.takesKeys(), !edit) << "edit " << edit << ", before the load";
        g.form.Form_Load();
        EXPECT_EQ(g.form.Command1.takesKeys(), !edit) << "edit " << edit << ", after the load";
    }
}

// Without --edit, Return is any other key: start-up closes the editor as ever.
TEST(EditMode, WithoutTheOptionReturnChangesNothing) {
    Game g(1, false);
    g.window.atWait(1, [&g] { g.form.Form_KeyDown(Key::Enter, 0); });
    g.form.Form_Load();
    EXPECT_FALSE(g.form.Command1.visible());
    EXPECT_EQ(g.form.Timer1.interval(), 300);

    // With the export button shown again, as during the first load.
    Game shown;
    shown.form.Command1.setVisible(true);
    shown.form.Command1_Click();
    shown.form.Form_KeyDown(Key::Enter, 0);
    EXPECT_TRUE(shown.form.Command1.visible());
    EXPECT_TRUE(shown.form.Text1.visible());
}

// Wall-grid cells (from 0) and whether the editor held open puts a wall on
// them. The worm starts on row 9, columns 1 to 10, its head in column 10 and
// heading right, so its first step enters column 11: a map with a wall on any
// of those would end the game at once, and a level file refuses it.
struct StartCellCase {
    int row;
    int column;
    bool takesAWall;  // with --edit
};
constexpr StartCellCase startCells[] = {
    {9, 1, false}, {9, 3, false}, {9, 10, false}, {9, 11, false}, {9, 0, true},   {9, 12, true},
    {9, 29, true}, {8, 5, true},  {10, 5, true},  {8, 11, true},  {10, 11, true}, {17, 29, true},
};

// When a click comes: with the editor held open, once the worm waits or while
// the first level loads; without the option, only while it loads, where the
// game keeps its rules and any cell takes a wall.
struct Moment {
    const char* name;
    bool edit;
    bool duringLoad;
};
constexpr Moment moments[] = {
    {"held open", true, false},
    {"held open, first load", true, true},
    {"first load, no option", false, true},
};

TEST(EditMode, TheWormsStartCellsAndTheOneAheadTakeNoWall) {
    for (const Moment& when : moments) {
        for (const StartCellCase& c : startCells) {
            SCOPED_TRACE(::testing::Message()
                         << when.name << ", cell " << c.row << "," << c.column);
            Game g(1, !when.duringLoad, {.levels = {}, .edit = when.edit, .exports = nullptr});
            bool clicked = false;
            const auto click = [&] {
                ClickOn(g, c.row, c.column);
                clicked = true;
            };
            if (when.duringLoad) {
                g.window.atWait(3, click);
                g.form.Form_Load();
            } else {
                click();
            }
            ASSERT_TRUE(clicked);
            const bool wall = !when.edit || c.takesAWall;
            EXPECT_EQ(g.m().Field(c.row, c.column) != 0, wall);
            EXPECT_EQ(g.m().WallCount, wall ? 1 : 0);
            EXPECT_EQ(g.form.Shape4.count(), wall ? 1 : 0);
            if (!when.edit) continue;
            EXPECT_EQ(CheckInvariants(g.form), "");
            // What the editor drew is a level the game plays.
            g.form.Command1_Click();
            EXPECT_EQ(CheckLevelFile(g.form.Text1.text(), "mine").error, "");
        }
    }
}

// A wall on the food's cell: held open, the editor moves the food to a free
// cell by the game's food rule, since food under a wall could never be eaten;
// without the option the rules leave it there. The wall stays in both.
TEST(EditMode, AWallOnTheFoodMovesTheFoodToAFreeCell) {
    for (const bool edit : {true, false}) {
        SCOPED_TRACE(edit ? "held open" : "no option, export button shown");
        Game g(1, true, {.levels = {}, .edit = edit, .exports = nullptr});
        g.form.Command1.setVisible(true);
        const Cell food{g.m().FoodRow, g.m().FoodCol};
        ASSERT_GE(food.row, 1);
        const Box shown = g.form.Shape2.box();

        ClickOn(g, food.row - 1, food.col - 1);
        ASSERT_NE(g.m().Field(food.row - 1, food.col - 1), 0);
        const Cell now{g.m().FoodRow, g.m().FoodCol};
        if (edit) {
            EXPECT_NE(now, food);
            EXPECT_NE(g.form.Shape2.box(), shown);
            EXPECT_EQ(CheckInvariants(g.form), "");
        } else {
            EXPECT_EQ(now, food);
            EXPECT_EQ(g.form.Shape2.box(), shown);
        }
    }
}

}  // namespace
}  // namespace worm::testing
