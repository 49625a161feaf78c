#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "keys/KeyCodes.h"
#include "rules/Geometry.h"
#include "rules/LevelMaps.h"
#include "rules/Numbers.h"
#include "support/Autopilot.h"
#include "support/EditorPoint.h"
#include "support/FlyInCases.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

struct Target {
    double top, left;
};

// Where each wall of map `index` belongs on screen, in wall number order.
std::vector<Target> Targets(const Module1& m, int index) {
    std::vector<Target> targets;
    for (int p = 1; p <= MapLength; ++p) {
        if (!IsWallAt(LevelMaps[static_cast<size_t>(index)], p)) continue;
        const Box box = WallBox(m, (p - 1) / MapCols, (p - 1) % MapCols);
        targets.push_back({box.top, box.left});
    }
    return targets;
}

void ExpectWallsOf(const Game& g, int index) {
    const Module1& m = g.form.state;
    const LevelMap map = LevelMaps[static_cast<size_t>(index)];
    int k = 0;
    for (int r = 0; r < MapRows; ++r) {
        for (int c = 0; c < MapCols; ++c) {
            const bool wall = IsWallAt(map, r * MapCols + c + 1);
            EXPECT_EQ(m.Field(r, c), wall ? ++k : 0) << r << "," << c;
            if (!wall) continue;
            ASSERT_TRUE(g.form.Shape4.exists(k));
            const Shape& s = g.form.Shape4(k);
            EXPECT_TRUE(s.visible()) << k;
            EXPECT_EQ(s.box(), WallBox(m, r, c)) << k;
        }
    }
    EXPECT_EQ(m.WallCount, k);
    EXPECT_EQ(g.form.Shape4.count(), k);
}

// Loads map `index` straight from the loader, each wall starting on its cell
// except the ones moved by `offsets` (wall number, offset of top and left).
struct Offset {
    int wall;
    double top, left;
};
void ScriptStarts(Game& g, int index, const std::vector<Offset>& offsets = {}) {
    g.random.script.clear();
    const std::vector<Target> targets = Targets(g.m(), index);
    for (size_t k = 1; k <= targets.size(); ++k) {
        Target start = targets[k - 1];
        const Offset* moved = nullptr;
        for (const Offset& o : offsets) {
            if (static_cast<size_t>(o.wall) == k) moved = &o;
        }
        if (moved != nullptr) start = {start.top + moved->top, start.left + moved->left};
        const double u = DrawGiving(360, 14, start.top);
        const double v = DrawGiving(600, 0, start.left);
        // A distance of exactly 10 is the boundary under test: no rounding there.
        if (moved != nullptr && std::fabs(moved->top) == 10) {
            EXPECT_EQ(360 * u + 14, start.top);
        }
        if (moved != nullptr && std::fabs(moved->left) == 10) {
            EXPECT_EQ(600 * v, start.left);
        }
        g.random.script.push_back(u);
        g.random.script.push_back(v);
    }
}

TEST(LevelLoader, MapOneBuildsNumberedWallsOnTheirCellsAndANewWorm) {
    Game g;
    PlayUntil(g, {.bonus = 3});
    ASSERT_EQ(g.form.Shape1.count(), 13);
    g.m().LevelIndex = 1;
    g.random.log.clear();
    g.form.Contur_Load();

    ExpectWallsOf(g, 1);
    EXPECT_EQ(g.form.Shape1.count(), 10);
    EXPECT_FALSE(g.form.Shape1.exists(11));
    EXPECT_EQ(g.m().Segments.n(), 10);
    EXPECT_EQ(g.m().Direction, Right);
    EXPECT_EQ(g.m().LastDirection, 0);
    EXPECT_EQ(g.m().Bonus, 3);
    EXPECT_EQ(CheckInvariants(g.form), "");
    // Each wall's start point comes from two draws, each after a reseed.
    ASSERT_GE(g.random.log.size(), 4u * 92);
    for (size_t i = 0; i < 4u * 92; ++i)
        EXPECT_EQ(g.random.log[i], i % 2 == 0 ? "reseed" : "draw") << i;
}

TEST(LevelLoader, WallsOfThePreviousMapVanishFromGridAndScreen) {
    Game g;
    g.m().Field(18, 4) = 7;  // spare row and column: the editor's, kept across loads
    g.m().Field(3, 30) = 8;
    for (int16_t index : {1, 2, 0, 8, 10}) {
        SCOPED_TRACE(index);
        g.m().LevelIndex = index;
        g.form.Contur_Load();
        ExpectWallsOf(g, index);
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
    EXPECT_EQ(g.m().Field(18, 4), 7);
    EXPECT_EQ(g.m().Field(3, 30), 8);
}

class FlyIn : public ::testing::TestWithParam<FlyInCase> {
protected:
    void SetUp() override {
        g.clock.step = 0.06;  // each frame is exactly one wait
        g.m().LevelIndex = 1;
        ScriptStarts(g, 1, {{GetParam().wall, GetParam().top, GetParam().left}});
    }
    Game g;
};

TEST_P(FlyIn, LastsOneFrameMoreThanTheLongestRun) {
    const int before = g.window.waits;
    g.form.Contur_Load();
    EXPECT_EQ(g.window.waits - before, GetParam().frames);
    ExpectWallsOf(g, 1);
}

INSTANTIATE_TEST_SUITE_P(LevelLoader, FlyIn, ::testing::ValuesIn(FlyInCases));

TEST(LevelLoader, FarWallMovesDiagonallyThenStraight) {
    Game g;
    g.clock.step = 0.06;
    g.m().LevelIndex = 1;
    ScriptStarts(g, 1, {{92, -45, -90}});  // target top 354, left 580
    const std::vector<Target> path = {{324, 505}, {339, 520}, {354, 535},
                                      {354, 550}, {354, 565}, {354, 580}};
    std::vector<Target> seen;
    for (size_t frame = 1; frame <= path.size(); ++frame) {
        // The wait of frame n + 1 sees where frame n left the wall.
        g.window.atWait(g.window.waits + static_cast<int>(frame) + 1, [&] {
            seen.push_back({g.form.Shape4(92).top(), g.form.Shape4(92).left()});
        });
    }
    g.form.Contur_Load();
    ASSERT_EQ(seen.size(), path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(seen[i].top, path[i].top, 1e-9) << "after frame " << i + 1;
        EXPECT_NEAR(seen[i].left, path[i].left, 1e-9) << "after frame " << i + 1;
    }
}

// The halving's own sequence is NumbersTest's; here that every wrap applies it
// once, ten wraps from the start interval down past zero.
TEST(LevelLoader, EveryWrapHalvesTheInterval) {
    Game g;
    for (int wrap = 1; wrap <= 10; ++wrap) {
        const int32_t before = g.form.Timer1.interval();
        g.m().LevelIndex = 11;
        g.form.Contur_Load();
        EXPECT_EQ(g.form.Timer1.interval(), HalveInterval(before)) << "wrap " << wrap;
        EXPECT_EQ(g.m().LevelIndex, 0);
        EXPECT_EQ(g.m().WallCount, 0);
        ASSERT_EQ(CheckInvariants(g.form), "");
    }
    // The last map is no wrap.
    g.m().LevelIndex = 10;
    g.form.Contur_Load();
    EXPECT_EQ(g.m().WallCount, WallsOfMap(10));
    EXPECT_EQ(g.form.Timer1.interval(), 0);
    // An interval of 0 delivers no ticks.
    const Cell head = g.head();
    g.tick();
    EXPECT_EQ(g.window.ticksDelivered, 0);
    EXPECT_EQ(g.head(), head);
    // The game still answers keys.
    g.form.Form_KeyDown(Key::Space, 0);
    EXPECT_EQ(g.m().Paused, -1);
    g.form.Form_KeyDown(Key::Esc, 0);
    EXPECT_TRUE(g.window.closed());
}

TEST(LevelLoader, KeysDuringALevelChangeKeepTheStartDirectionAndTheirPause) {
    const struct {
        std::vector<int16_t> keys;
        int16_t paused;
    } cases[] = {
        {{Key::Up}, 0},
        {{Key::Left}, 0},
        {{Key::Down, Key::Left}, 0},
        {{Key::Space}, -1},
        {{Key::Pause}, -1},
        {{Key::Space, Key::Space}, 0},
        {{Key::Space, Key::Letter('A')}, 0},
    };
    for (const auto& c : cases) {
        Game g;
        int wait = g.window.waits + 1;
        for (int16_t key : c.keys)
            g.window.atWait(++wait, [&g, key] { g.form.Form_KeyDown(key, 0); });
        PlayUntil(g, {.bonus = 10});
        ASSERT_EQ(g.m().LevelIndex, 1);
        ASSERT_GT(g.window.waits, wait) << "the keys came during the fly-in";
        EXPECT_EQ(g.m().Direction, Right);
        EXPECT_EQ(g.m().LastDirection, 0);
        EXPECT_EQ(g.m().Paused, c.paused);
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
}

TEST(LevelLoader, EscDuringAFlyInStopsTheLoadAndNoTickFollows) {
    for (const bool firstLoad : {true, false}) {
        SCOPED_TRACE(firstLoad ? "first load" : "level change");
        Game g(1, !firstLoad);
        const int escAt = g.window.waits + 2;
        g.window.atWait(escAt, [&g] { g.form.Form_KeyDown(Key::Esc, 0); });
        if (firstLoad) {
            g.m().LevelIndex = 1;
            g.form.Form_Load();
            EXPECT_EQ(g.form.Timer1.interval(), 0) << "start-up did not go on";
        } else {
            PlayUntil(g, {.bonus = 10});
        }
        EXPECT_TRUE(g.window.closed());
        EXPECT_EQ(g.window.waits, escAt) << "no frame after the close";
        if (firstLoad) {
            EXPECT_EQ(g.form.Shape1.count(), 0) << "the load stopped before the worm";
        }
        const WormPicture after = Picture(g.form);
        const int delivered = g.window.ticksDelivered;
        g.tick();
        g.form.Timer1_Timer();
        EXPECT_EQ(Picture(g.form), after);
        EXPECT_EQ(g.window.ticksDelivered, delivered);
        EXPECT_TRUE(g.window.messages.empty());
    }
}

TEST(LevelLoader, FrameWaitEndsWhenTheClockPassesMidnight) {
    // Map 0 crosses midnight in its only frame; map 1 a little into its fly-in,
    // after the 184 clock readings of its reseeds.
    const struct {
        int16_t index;
        double now;
    } cases[] = {{0, 86399.95}, {1, 86400 - 1.84 - 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Game g;
        g.clock.now = c.now;
        // Should a frame never end, this closes the window after plenty of waits.
        g.window.atWait(g.window.waits + 2000, [&g] { g.window.close(); });
        g.m().LevelIndex = c.index;
        const int before = g.window.waits;
        g.form.Contur_Load();
        EXPECT_FALSE(g.window.closed());
        EXPECT_LT(g.window.waits - before, 41 * 11);
        EXPECT_LT(g.clock.now, 100) << "the load ran on past midnight";
        ExpectWallsOf(g, c.index);
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
}

// The time of day jumps by an hour, as when the clock is set or summer time
// ends, in any frame of a fly-in. A frame the jump cuts short is still a
// frame: the walls fly the same number of frames and end on their cells.
TEST(LevelLoader, ClockJumpOfAnHourInAnyFrameNeitherHangsNorStrandsAWall) {
    constexpr int16_t Map = 8;  // 120 walls
    constexpr double Day = 24 * 3600.0;
    const struct {
        const char* name;
        double start;
        double by;
    } jumps[] = {
        {"forward", 12 * 3600, 3600},
        {"back", 12 * 3600, -3600},
        {"back past midnight", 1800, -3600},
        {"forward past midnight", Day - 1800, 3600},
    };
    const auto loadFrom = [](Game& g, double start) {
        g.clock.now = start;
        g.clock.step = 0.06;  // each frame is exactly one wait
        g.m().LevelIndex = Map;
        const int before = g.window.waits;
        g.form.Contur_Load();
        return g.window.waits - before;
    };
    for (const auto& jump : jumps) {
        // The same load without a jump: the walls start where the clock's
        // readings put them, before the first frame.
        Game clean;
        const int frames = loadFrom(clean, jump.start);
        ASSERT_GT(frames, 10);
        for (int frame = 1; frame <= frames; ++frame) {
            SCOPED_TRACE(std::string(jump.name) + " in frame " + std::to_string(frame));
            Game g;
            const int at = g.window.waits + frame;
            g.window.atWait(
                at, [&g, by = jump.by] { g.clock.now = std::fmod(g.clock.now + by + Day, Day); });
            // Should a frame never end, this closes the window after plenty of waits.
            g.window.atWait(at + 2000, [&g] { g.window.close(); });
            EXPECT_EQ(loadFrom(g, jump.start), frames);
            ASSERT_FALSE(g.window.closed());
            ExpectWallsOf(g, Map);
            EXPECT_EQ(CheckInvariants(g.form), "");
        }
    }
}

// The pointer position over a wall-grid cell, by the editor's mapping.
std::pair<float, float> OverCell(const Game& g, int row, int col) {
    const Point p =
        EditorPoint(g.form.state, row, col, g.window.clientWidth(), g.window.clientHeight());
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

TEST(LevelLoader, EditorClicksDuringTheFirstLoadLeaveTheFlyInWhole) {
    Game g(1, false);
    g.m().LevelIndex = 1;  // a first load with walls in flight
    g.window.atWait(3, [&g] {
        const auto [x1, y1] = OverCell(g, 0, 0);  // a wall still flying
        g.form.Form_MouseUp(1, 0, x1, y1);
        const auto [x2, y2] = OverCell(g, 5, 5);  // a free cell
        g.form.Form_MouseUp(1, 0, x2, y2);
    });
    g.form.Form_Load();
    ASSERT_FALSE(g.window.closed());
    ASSERT_GT(g.window.waits, 3);
    EXPECT_EQ(g.m().Field(0, 0), 0);
    EXPECT_FALSE(g.form.Shape4.exists(1));
    EXPECT_EQ(g.m().WallCount, 93);
    EXPECT_EQ(g.m().Field(5, 5), 93);
    EXPECT_EQ(g.form.Shape4(93).box(), (Box{100, 114, 20, 20}));
    EXPECT_EQ(g.form.Shape4.count(), 92);
    EXPECT_EQ(CheckInvariants(g.form), "");

    // The next load meets a wall number without a shape.
    g.m().LevelIndex = 2;
    g.form.Contur_Load();
    ExpectWallsOf(g, 2);
}

TEST(LevelLoader, MousePressDuringALoadIsHarmlessAndResumes) {
    for (const bool firstLoad : {true, false}) {
        SCOPED_TRACE(firstLoad ? "first load" : "level change");
        Game g(1, !firstLoad);
        g.window.atWait(g.window.waits + 1, [&g] {
            g.form.Form_KeyDown(Key::Space, 0);
            ASSERT_EQ(g.m().Paused, -1);
            g.form.Form_MouseDown(1, 0, 300, 100);
        });
        if (firstLoad)
            g.form.Form_Load();
        else
            PlayUntil(g, {.bonus = 10});
        EXPECT_EQ(g.m().Paused, 0);
        EXPECT_EQ(g.m().Direction, Right);
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
}

TEST(LevelLoader, NoTickRunsWhileALevelLoads) {
    for (const bool firstLoad : {true, false}) {
        SCOPED_TRACE(firstLoad ? "first load" : "level change");
        Game g(1, !firstLoad);
        bool fired = false;
        g.window.atWait(g.window.waits + 1, [&] {
            const WormPicture before = Picture(g.form);
            const int16_t last = g.m().LastDirection;
            g.window.fireTimer();
            g.form.Timer1_Timer();  // also past the platform's own interval check
            EXPECT_EQ(Picture(g.form), before);
            EXPECT_EQ(g.m().LastDirection, last);
            fired = true;
        });
        if (firstLoad)
            g.form.Form_Load();
        else
            PlayUntil(g, {.bonus = 10});
        EXPECT_TRUE(fired);
        EXPECT_FALSE(g.form.Shape1(0).visible());
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
}

// A player's file of two maps: the first at start-up, the second after ten
// points, and after twenty the first again at half the interval.
TEST(LevelLoader, PlaysAPlayersMapsInOrderAndStartsOverAtHalfTheInterval) {
    std::string border(MapLength, '0');
    std::fill_n(border.begin(), MapCols, '1');
    std::fill_n(border.end() - MapCols, MapCols, '1');
    std::string dots(MapLength, '0');
    dots[0] = dots[100] = dots[539] = '1';
    Game g(1, true, {.levels = {border, dots}, .edit = false, .exports = nullptr});
    const struct {
        int bonus;
        int16_t level;
        const std::string& map;
        int walls;
        int32_t interval;
    } stages[] = {{0, 0, border, 60, 300},
                  {10, 1, dots, 3, 300},
                  {20, 0, border, 60, 150},
                  {30, 1, dots, 3, 150},
                  {40, 0, border, 60, 75}};
    for (const auto& s : stages) {
        SCOPED_TRACE(::testing::Message() << "Bonus " << s.bonus);
        PlayUntil(g, {.bonus = s.bonus});
        ASSERT_EQ(g.m().Bonus, s.bonus);
        EXPECT_EQ(g.m().LevelIndex, s.level);
        EXPECT_EQ(MapString(g.m().Field), s.map);
        EXPECT_EQ(g.m().WallCount, s.walls);
        EXPECT_EQ(g.form.Timer1.interval(), s.interval);
        EXPECT_EQ(CheckInvariants(g.form), "");
    }
}

TEST(LevelLoader, LoadingMapOneNumbersWallsInReadingOrder) {
    Game g;
    g.m().LevelIndex = 1;
    g.form.Contur_Load();
    const struct {
        int wall, row, col;
    } cases[] = {{1, 0, 0},  {30, 0, 29}, {31, 1, 0},  {32, 1, 29},
                 {33, 2, 0}, {61, 16, 0}, {63, 17, 0}, {92, 17, 29}};
    for (const auto& c : cases)
        EXPECT_EQ(g.m().Field(c.row, c.col), c.wall) << c.row << "," << c.col;
    EXPECT_EQ(g.m().WallCount, WallsOfMap(1));
}

// One game through every map: the export shows each map, and nothing of the one before.
TEST(LevelLoader, WritingTheGridBackGivesTheLoadedMap) {
    Game g;
    for (int16_t i = 0; i <= 10; ++i) {
        g.m().LevelIndex = i;
        g.form.Contur_Load();
        g.form.Command1_Click();
        EXPECT_EQ(g.form.Text1.text(), std::string(LevelMaps[static_cast<size_t>(i)]))
            << "map " << i;
    }
}

}  // namespace
}  // namespace worm::testing
