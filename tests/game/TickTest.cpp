/*
 * Drives the game one timer tick at a time and checks what a tick does: pausing, how direction
 * requests are judged, wrapping at the field's edges, collisions with walls and with the worm's
 * own body, eating and growth, level changes, the 16-bit bonus limit and the game-over box. Each
 * test builds a fresh Game and arranges it with PutFood, LayWorm, AddWall, PlayUntil or by writing
 * the model through g.m(). It then ticks and compares the head cell, model fields, caption,
 * message boxes and CheckInvariants. Cells are 1-based (row, column) while AddWall takes 0-based
 * indices, hence the "- 1" wherever a wall goes onto a head cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/KeyCodes.h"
#include "rules/LevelMaps.h"
#include "support/Arrange.h"
#include "support/Autopilot.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

// The message shown when the game ends with a bonus of 0; the number at the end of the text is the
// bonus, as the expectations with 1 and 3 further down show.
const std::string GameOver0 = "Конец игры!  0";

TEST(Tick, WhilePausedChangesNothingAndTheNextTickJudgesAgainstTheLastApplied) {
    Game g;
    // Applies the starting direction Right, so LastDirection is Right before the pause.
    g.tick();  // right applied
    g.form.Form_KeyDown(Key::Space, 0);
    ASSERT_EQ(g.m().Paused, -1);
    // A reversal written straight into the model; the paused ticks must neither apply it nor judge
    // it.
    g.m().Direction = Left;
    const WormPicture before = Picture(g.form);
    const Cell food{g.m().FoodRow, g.m().FoodCol};
    for (int i = 0; i < 3; ++i) g.tick();
    EXPECT_EQ(Picture(g.form), before);
    EXPECT_EQ(g.m().LastDirection, Right);
    EXPECT_EQ(g.m().Direction, Left);
    EXPECT_EQ((Cell{g.m().FoodRow, g.m().FoodCol}), food);

    // A second space resumes; `next` is taken from the head the pause froze, one column to the
    // right because Left reverses Right and is replaced by it.
    g.form.Form_KeyDown(Key::Space, 0);
    const Cell next{g.head().row, g.head().col + 1};
    g.tick();
    EXPECT_EQ(g.head(), next);
    EXPECT_EQ(g.m().Direction, Right);
    EXPECT_TRUE(g.window.messages.empty());
}

// Which request is a reversal is AppliedDirection's table; the tick judges
// against the last applied direction, stores what it applied in both, and
// moves the head that way.
TEST(Tick, ReversalOfTheLastAppliedDirectionIsReplacedByIt) {
    // `last` is LastDirection before the tick and `requested` is Direction; a `last` of 0 means
    // nothing has been applied yet, so Down is accepted as it stands.
    const struct {
        int16_t last, requested, applied;
    } cases[] = {
        {Right, Left, Right},
        {Up, Down, Up},
        {Right, Up, Up},
        {0, Down, Down},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "last " << c.last << " requested " << c.requested);
        Game g;  // head in row 10, column 11, the body to its left
        // Food far from the head, so no case eats on its tick.
        PutFood(g, 17, 29);
        g.m().LastDirection = c.last;
        g.m().Direction = c.requested;
        g.tick();
        EXPECT_EQ(g.m().Direction, c.applied);
        EXPECT_EQ(g.m().LastDirection, c.applied);
        // The head at 10,11 moves one cell the applied way; Up lowers the row number, Down raises
        // it.
        const Cell want = c.applied == Left    ? Cell{10, 10}
                          : c.applied == Right ? Cell{10, 12}
                          : c.applied == Up    ? Cell{9, 11}
                                               : Cell{11, 11};
        EXPECT_EQ(g.head(), want);
    }
}

// Up and then Left arrive before one tick; only the final Left is seen, and as a reversal of Right
// it becomes Right, so Up never takes effect.
TEST(Tick, OnlyTheLastRequestBeforeATickCounts) {
    Game g;
    g.tick();
    const Cell start = g.head();
    g.form.Form_KeyDown(Key::Up, 0);
    g.form.Form_KeyDown(Key::Left, 0);
    g.tick();
    EXPECT_EQ(g.head(), (Cell{start.row, start.col + 1}));
    EXPECT_EQ(g.m().Direction, Right);
    EXPECT_TRUE(g.window.messages.empty());
}

// Straight after loading nothing has been applied, so Left is not a reversal and the head steps
// onto 10,10, where the second segment lies, which ends the game.
TEST(Tick, LeftRightAfterALoadRunsIntoTheBodyAndEndsTheGame) {
    Game g;
    g.form.Form_KeyDown(Key::Left, 0);
    bool headOnFatalCell = false;
    // Runs while the game-over box is open; a shape at left 180 and top 180 is cell 10,10, so this
    // shows the head was drawn before the box appeared.
    g.window.duringMessageBox([&] {
        const Shape& head = g.form.Shape1(g.m().Segments(0, 1));
        headOnFatalCell = head.visible() && head.left() == 9 * 20 && head.top() == 9 * 20;
    });
    g.tick();
    EXPECT_EQ(g.window.messages, std::vector<std::string>{GameOver0});
    EXPECT_TRUE(headOnFatalCell) << "the head is drawn before the box opens";
    EXPECT_TRUE(g.window.closed());
    EXPECT_EQ(g.window.caption(), "Worm");
}

// One edge case: the head cell and direction before the tick, and the cell the head must reach
// after wrapping; `name` labels the case in output and in the test name.
struct Wrap {
    const char* name;
    Cell head;
    int16_t direction;
    Cell wrapped;
    friend void PrintTo(const Wrap& w, std::ostream* os) { *os << w.name; }
};

class Wraps : public ::testing::TestWithParam<Wrap> {
protected:
    // Lays a straight ten-cell worm ending on the edge cell, with the food out of the way, and
    // checks the invariants first, so a later failure belongs to the tick rather than to the
    // arrangement.
    void SetUp() override {
        PutFood(g, 17, 29);
        LayWorm(g, Line(GetParam().head, GetParam().direction), GetParam().direction);
        ASSERT_EQ(CheckInvariants(g.form), "");
    }
    Game g;
};

TEST_P(Wraps, HeadComesBackAtTheOppositeEdge) {
    g.tick();
    EXPECT_EQ(g.head(), GetParam().wrapped);
    EXPECT_TRUE(g.window.messages.empty());
    EXPECT_EQ(CheckInvariants(g.form), "");
}

TEST_P(Wraps, WallOnTheWrappedCellEndsTheGame) {
    // The wall goes on the wrapped cell, converted to AddWall's 0-based row and column.
    AddWall(g, GetParam().wrapped.row - 1, GetParam().wrapped.col - 1);
    g.tick();
    EXPECT_EQ(g.window.messages, std::vector<std::string>{GameOver0});
}

TEST_P(Wraps, FoodOnTheWrappedCellIsEaten) {
    PutFood(g, GetParam().wrapped.row, GetParam().wrapped.col);
    g.tick();
    EXPECT_EQ(g.m().Bonus, 1);
    EXPECT_EQ(g.m().Segments.n(), 11);
    EXPECT_EQ(g.window.caption(), "Worm. Bonus=1");
}

// Column 30 wraps to 1, column 1 to 30, row 1 to 18 and row 18 to 1; the lambda names each
// instance after its direction.
INSTANTIATE_TEST_SUITE_P(Tick, Wraps,
                         ::testing::Values(Wrap{"Right", {5, 30}, Right, {5, 1}},
                                           Wrap{"Left", {5, 1}, Left, {5, 30}},
                                           Wrap{"Up", {1, 7}, Up, {18, 7}},
                                           Wrap{"Down", {18, 7}, Down, {1, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tick, WallsInTheSpareRowAndColumnAreNeverHit) {
    // Past the right edge and below the bottom, before the wrap, lie the
    // grid's spare column and row, where only the editor can put walls.
    const struct {
        Cell head;
        int16_t direction;
        Cell spare;
    } cases[] = {{{5, 30}, Right, {4, 30}}, {{18, 7}, Down, {18, 6}}};
    for (const auto& c : cases) {
        Game g;
        PutFood(g, 17, 29);
        LayWorm(g, Line(c.head, c.direction), c.direction);
        AddWall(g, c.spare.row, c.spare.col);
        g.tick();
        EXPECT_TRUE(g.window.messages.empty()) << c.direction;
    }
}

TEST(Tick, EnteringTheWormsEndIsSafeExceptOnTheTickAfterGrowth) {
    // The head goes left, then down onto the cell the end of the worm reached.
    const std::vector<Cell> hook = {{5, 3}, {5, 4}, {5, 5}, {5, 6}, {6, 6},
                                    {6, 5}, {6, 4}, {6, 3}, {6, 2}, {6, 1}};
    // Without growth, the tail leaves 6,2 on the second tick as the head enters it. With growth,
    // the new 11th column sits on the eaten cell 5,2, so 6,2 still belongs to segment 10 when the
    // head arrives, and the game ends with bonus 1.
    for (const bool grows : {false, true}) {
        SCOPED_TRACE(grows ? "after growth" : "no growth");
        Game g;
        PutFood(g, 15, 25);
        LayWorm(g, hook, Left);
        // Replaces the far food with food on 5,2, so the first tick eats it.
        if (grows) PutFood(g, 5, 2);
        g.tick();
        ASSERT_EQ(g.m().Segments.n(), grows ? 11 : 10);
        g.m().Direction = Down;
        g.tick();
        EXPECT_EQ(g.head(), (Cell{6, 2}));
        if (grows) {
            EXPECT_EQ(g.window.messages, std::vector<std::string>{"Конец игры!  1"});
        } else {
            EXPECT_TRUE(g.window.messages.empty());
            EXPECT_EQ(CheckInvariants(g.form), "");
        }
    }
}

TEST(Tick, FatalTickLeavesFoodBonusAndCaptionAlone) {
    Game g;
    PlayUntil(g, {.bonus = 3});
    // nextHeadCell is 1-based, hence the "- 1" below.
    const auto [row, col] = g.nextHeadCell();
    AddWall(g, row - 1, col - 1);
    const Cell food{g.m().FoodRow, g.m().FoodCol};
    // A copy taken before the tick, so the food shape can be compared afterwards.
    const Shape foodShape = g.form.Shape2;
    g.tick();
    EXPECT_EQ(g.window.messages, std::vector<std::string>{"Конец игры!  3"});
    EXPECT_EQ((Cell{g.m().FoodRow, g.m().FoodCol}), food);
    EXPECT_EQ(g.form.Shape2.box(), foodShape.box());
    EXPECT_EQ(g.form.Shape2.fillColour(), foodShape.fillColour());
    EXPECT_TRUE(g.form.Shape2.visible());
    EXPECT_EQ(g.m().Bonus, 3);
    EXPECT_EQ(g.window.caption(), "Worm. Bonus=3");
}

TEST(Tick, GrowthAddsATailColumnOnTheEatenCellAndNewFoodElsewhere) {
    Game g;
    g.putFoodAhead();
    const Cell eaten = g.nextHeadCell();
    // The first candidate is the cell just eaten, where head and new tail stand.
    g.random.script = {
        RowDraw(eaten.row), ColDraw(eaten.col), RowDraw(3), ColDraw(4), 0.5, 0.5, 0.5};
    // The draws are used in order: the first candidate lands on the cell just eaten and is
    // rejected, the second gives 3,4, and the three 0.5 draws set the new food's colour.
    g.tick();
    const WormTable& seg = g.m().Segments;
    ASSERT_EQ(seg.n(), 11);
    EXPECT_EQ((Cell{seg(1, 11), seg(2, 11)}), eaten);
    EXPECT_EQ(g.head(), eaten);
    EXPECT_EQ((Cell{g.m().FoodRow, g.m().FoodCol}), (Cell{3, 4}));
    EXPECT_EQ(g.m().Bonus, 1);
    EXPECT_EQ(g.window.caption(), "Worm. Bonus=1");
    EXPECT_EQ(CheckInvariants(g.form), "");
}

TEST(Tick, TenthFoodShowsTheBonusAndRaisesTheLevelBeforeTheLoaderReadsIt) {
    Game g;
    bool seen = false;
    // Fires at the next window wait, which here falls inside the level load: the caption already
    // reads 10, LevelIndex is 1, map 1's walls are counted, and the old worm and food are gone
    // from the screen.
    g.window.atWait(g.window.waits + 1, [&] {
        seen = true;
        EXPECT_EQ(g.window.caption(), "Worm. Bonus=10");
        EXPECT_EQ(g.m().LevelIndex, 1);
        EXPECT_EQ(g.m().WallCount, WallsOfMap(1)) << "map 1 is being loaded";
        // The old level is gone from the screen while the new walls fly in.
        EXPECT_EQ(g.form.Shape1.count(), 0);
        EXPECT_FALSE(g.form.Shape2.visible());
    });
    PlayUntil(g, {.bonus = 10});
    EXPECT_TRUE(seen);
    EXPECT_EQ(g.m().Segments.n(), 10);
    // The new level starts with a ten-segment worm and no applied direction, like a fresh game.
    EXPECT_EQ(g.m().LastDirection, 0);
    EXPECT_EQ(CheckInvariants(g.form), "");
}

// Ten foods per level for eleven levels: LevelIndex runs from 1 to 10 at an interval of 300, then
// 110 foods wrap it to 0 (110 % 11) and the interval halves to 150. The assertion on closed stops
// the loop once a game has ended.
TEST(Tick, EveryTenthFoodLoadsTheNextMapAndTheEleventhWrapsAtHalfTheInterval) {
    Game g;
    for (int level = 1; level <= 11; ++level) {
        SCOPED_TRACE(level);
        PlayUntil(g, {.bonus = 10 * level});
        ASSERT_FALSE(g.window.closed());
        EXPECT_EQ(g.m().Bonus, 10 * level);
        EXPECT_EQ(g.m().LevelIndex, level % 11);
        EXPECT_EQ(g.m().WallCount, WallsOfMap(level % 11));
        EXPECT_EQ(g.form.Timer1.interval(), level < 11 ? 300 : 150);
        EXPECT_EQ(g.window.caption(), "Worm. Bonus=" + std::to_string(10 * level));
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
}

// The Bonus is a 16-bit number: it stops at 32767, and the worm still grows.
TEST(Tick, BonusStopsAtTheSixteenBitLimit) {
    // `meals` is the number of foods eaten; `after`, `level` and `length` are the expected Bonus,
    // LevelIndex and worm length. 32759 + 1 gives 32760, the last multiple of 10 below the limit,
    // so the level moves from 0 to 1 and the worm restarts at 10 segments.
    const struct {
        const char* name;
        int16_t before;
        int meals;
        int16_t after;
        int16_t level;
        int length;
    } cases[] = {
        {"reaches it", 32766, 1, 32767, 0, 11},
        {"stays there", 32767, 1, 32767, 0, 11},
        {"stays there meal after meal", 32767, 3, 32767, 0, 13},
        // The last level change below it starts the worm afresh.
        {"the last level change below it", 32759, 1, 32760, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.m().Bonus = c.before;
        // PlayUntil returns the number of meals eaten; it must match, or the checks below would
        // judge a shorter game.
        ASSERT_EQ(PlayUntil(g, {.meals = c.meals}), c.meals);
        ASSERT_FALSE(g.window.closed());
        EXPECT_EQ(g.m().Bonus, c.after);
        EXPECT_EQ(g.window.caption(), "Worm. Bonus=" + std::to_string(c.after));
        EXPECT_EQ(g.m().LevelIndex, c.level);
        EXPECT_EQ(g.m().Segments.n(), c.length);
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
}

TEST(Tick, NoTickRunsDuringTheGameOverBoxOrAfterIt) {
    Game g;
    g.tick();
    const auto [row, col] = g.nextHeadCell();
    AddWall(g, row - 1, col - 1);
    WormPicture inBox;
    g.window.duringMessageBox([&] {
        inBox = Picture(g.form);
        g.window.fireTimer();
        // The handler is called directly as well as through the window's timer, so neither route
        // may change the picture while the box is open.
        g.form.Timer1_Timer();
        EXPECT_EQ(Picture(g.form), inBox);
    });
    g.tick();
    ASSERT_TRUE(g.window.closed());
    // The number of ticks the window handed to the form; it stays the same after closing, so no
    // further tick reached the game.
    const int delivered = g.window.ticksDelivered;
    g.tick();
    g.form.Timer1_Timer();
    EXPECT_EQ(Picture(g.form), inBox);
    EXPECT_EQ(g.window.ticksDelivered, delivered);
    EXPECT_EQ(g.window.messages.size(), 1u);
}

}  // namespace
}  // namespace worm::testing
