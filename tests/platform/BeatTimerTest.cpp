#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/BeatTimer.h"

namespace worm::testing {
namespace {

// The window's side of the timer on a clock the test moves: the alarm rings
// whenever untilNext() has passed.
struct Beat {
    int64_t now = 0;
    BeatTimer timer{[this] { return now; }};
    std::vector<int64_t> ticks;

    // Moves the clock on to `t`, ringing the alarm at every moment it is set for.
    void until(int64_t t) {
        for (auto wait = timer.untilNext(); wait && now + *wait <= t; wait = timer.untilNext()) {
            now += *wait;
            if (!timer.fire()) break;
            ticks.push_back(now);
        }
        now = t;
    }
    void at(int64_t t, int32_t interval, bool idle) {
        until(t);
        timer.follow(interval, idle);
    }
};

using Ticks = std::vector<int64_t>;

TEST(BeatTimer, TicksOneIntervalApartFromTheMomentItIsSet) {
    Beat b;
    b.at(30, 100, false);
    b.at(90, 100, false);  // the same interval again keeps the beat
    b.until(460);
    EXPECT_EQ(b.ticks, (Ticks{130, 230, 330, 430}));
    EXPECT_EQ(b.timer.untilNext(), 70);
}

TEST(BeatTimer, AfterAPauseTheNextTickIsTheNextBeatItWouldHaveKept) {
    const struct {
        const char* name;
        int64_t resumeAt;
        int64_t wait;  // from the resume to the first tick
        Ticks ticks;
    } cases[] = {
        {"shorter than an interval", 180, 20, {100, 200, 300, 400, 500}},
        {"as long as an interval", 230, 70, {100, 300, 400, 500}},
        {"longer than an interval", 380, 20, {100, 400, 500}},
        {"ending on a beat", 300, 0, {100, 300, 400, 500}},
        {"ending just after a beat", 301, 99, {100, 400, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Beat b;
        b.at(0, 100, false);
        b.at(130, 100, true);
        b.until(c.resumeAt);
        EXPECT_EQ(b.timer.untilNext(), std::nullopt) << "asleep while paused";
        b.timer.follow(100, false);
        EXPECT_EQ(b.timer.untilNext(), c.wait);
        b.until(550);
        EXPECT_EQ(b.ticks, c.ticks);
    }
}

TEST(BeatTimer, HeldSpaceStillLetsTheWormMoveOnTheBeatsThatFindItRunning) {
    // Auto-repeat every 30 ms from 15 ms on: paused, running, paused, ...
    Beat b;
    b.at(0, 100, false);
    bool idle = false;
    for (int64_t t = 15; t < 1000; t += 30) {
        idle = !idle;
        b.at(t, 100, idle);
    }
    b.until(1000);
    // Running from 285 to 315, 585 to 615 and 885 to 915.
    EXPECT_EQ(b.ticks, (Ticks{300, 600, 900}));
}

TEST(BeatTimer, ANewIntervalWhilePausedStartsItsBeatWhenItIsSet) {
    Beat b;
    b.at(0, 100, false);
    b.at(130, 100, true);
    b.at(160, 50, true);
    EXPECT_EQ(b.timer.untilNext(), std::nullopt);
    b.at(275, 50, false);
    EXPECT_EQ(b.timer.untilNext(), 35);
    b.until(420);
    EXPECT_EQ(b.ticks, (Ticks{100, 310, 360, 410}));
}

TEST(BeatTimer, IntervalZeroNeverTicksUntilAnIntervalIsSet) {
    Beat b;
    b.at(0, 0, false);
    EXPECT_EQ(b.timer.untilNext(), std::nullopt);
    b.at(100, 0, true);
    b.at(200, 0, false);
    EXPECT_EQ(b.timer.untilNext(), std::nullopt);
    EXPECT_FALSE(b.timer.fire());
    b.at(500, 100, false);
    b.until(720);
    EXPECT_EQ(b.ticks, (Ticks{600, 700}));
}

TEST(BeatTimer, ALateAlarmTicksOnceAndDropsTheBeatsItMissed) {
    Beat b;
    b.at(0, 100, false);
    b.now = 350;  // a handler ran this long
    EXPECT_TRUE(b.timer.fire());
    EXPECT_FALSE(b.timer.fire());
    EXPECT_EQ(b.timer.untilNext(), 50);
}

// The window re-arms its alarm exactly when the next tick moves.
TEST(BeatTimer, TellsWhenTheNextTickMoves) {
    const struct {
        int32_t interval;
        bool idle;
        bool moves;
    } steps[] = {
        {100, false, true}, {100, false, false}, {100, true, true}, {100, true, false},
        {50, true, true},   {50, false, true},   {0, false, true},  {0, true, false},
        {0, false, false},  {100, false, true},
    };
    Beat b;
    for (const auto& s : steps) {
        b.until(b.now + 30);
        EXPECT_EQ(b.timer.follow(s.interval, s.idle), s.moves)
            << "interval " << s.interval << (s.idle ? " idle" : "");
    }
    b.timer.stop();
    EXPECT_FALSE(b.timer.follow(300, false));
}

TEST(BeatTimer, StoppedItNeverWakesAgain) {
    Beat b;
    b.at(0, 100, false);
    b.timer.stop();
    b.at(150, 50, false);
    b.until(1000);
    EXPECT_EQ(b.timer.untilNext(), std::nullopt);
    EXPECT_FALSE(b.timer.fire());
    EXPECT_TRUE(b.ticks.empty());
}

}  // namespace
}  // namespace worm::testing
