#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

}  // namespace
}  // namespace worm::testing
