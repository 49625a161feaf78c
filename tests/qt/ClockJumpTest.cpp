#include <gtest/gtest.h>

#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <string>

#include "platform/SystemClock.h"
#include "rules/LevelMaps.h"
#include "support/Game.h"
#include "support/RealWindow.h"

namespace worm::testing {
namespace {

constexpr double Day = 24 * 3600.0;

// The real time of day, set forward or back by `offset` seconds from the
// moment the test says: a clock set by hand, or by summer time ending.
class SetClock final : public Clock {
public:
    double offset = 0;
    double secondsSinceMidnight() override {
        return std::fmod(real_.secondsSinceMidnight() + offset + Day, Day);
    }

private:
    SystemClock real_;
};

struct Jump {
    const char* name;
    double by;
};
void PrintTo(const Jump& j, std::ostream* os) { *os << j.name; }

class ClockJumpDuringAFlyIn : public ::testing::TestWithParam<Jump> {
protected:
    SetClock clock;
    RealWindow real{clock};
};

// A level change to map 8 (120 walls) in the real window, its frames timed by
// the real clock and the real event loop; an hour's jump a few frames in
// neither hangs the load nor leaves a wall short of its cell.
TEST_P(ClockJumpDuringAFlyIn, NeitherHangsTheLoadNorStrandsAWall) {
    real.form.Form_Load();
    ASSERT_FALSE(real.window.closed());
    Module1& m = real.form.state;
    // One meal from map 8, the meal where the head goes at the next tick.
    m.LevelIndex = 7;
    m.Bonus = 79;
    PutFoodAhead(real.form);

    bool jumped = false;
    bool jumpedInFlight = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (!real.form.loading() || jumped) return;
        jumped = true;
        // On `watch`, which goes with this case: a case that ends early
        // takes the jump with it, and no later case gets it.
        QTimer::singleShot(300, &watch, [&] {
            jumpedInFlight = real.form.loading();
            clock.offset = GetParam().by;
        });
    });
    watch.start(5);

    // A fly-in lasts about 4 s. A hung one never returns to this wait: the
    // guard, which fires inside it, closes the window, and that ends the load.
    bool hung = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&] {
        hung = true;
        real.window.close();
    });
    guard.start(30000);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return real.window.closed() || (m.LevelIndex == 8 && jumped && !real.form.loading());
        },
        40000));
    guard.stop();
    watch.stop();
    ASSERT_FALSE(hung) << "the load was still running after 30 s";
    EXPECT_TRUE(jumpedInFlight) << "the clock jumped after the fly-in";
    EXPECT_FALSE(real.window.closed());
    EXPECT_EQ(m.WallCount, 120);
    EXPECT_EQ(CheckInvariants(real.form), "");

    // Every wall of map 8 is drawn on its cell.
    real.form.Timer1.setInterval(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(MapString(m.Field), LevelMaps[8]);
    EXPECT_EQ(real.CellsAgainstTheGame(real.Grab()), "");
}

INSTANTIATE_TEST_SUITE_P(Window, ClockJumpDuringAFlyIn,
                         ::testing::Values(Jump{"AnHourForward", 3600}, Jump{"AnHourBack", -3600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace worm::testing
