/*
 * Plays one long seeded game with the autopilot, feeding the worm on a fixed schedule so that it
 * passes through the maps the planned number of times. After every tick it checks that the window
 * is still open, the timer still runs, live worm and wall shapes match the segments and the map,
 * and the invariants hold, stopping at the first failure with a message. It counts level changes
 * and wraps, and takes memory readings at start, after the first wrap and at the end.
 */
#include "storm/LongGame.h"

#include <algorithm>

#include "support/Autopilot.h"
#include "support/Game.h"
#include "support/Memory.h"

namespace worm::testing {

LongGameFigures RunLongGame(long ticks, int wraps, uint64_t seed) {
    LongGameFigures f;
    Game g(seed);
    Module1& m = g.m();
    // One wait per fly-in frame keeps the loads quick.
    g.clock.step = 0.06;
    // Each pass through the maps takes 110 meals, plus five spare: with 8 wraps that is 885 meals,
    // and 120000 ticks give a meal every 135 ticks.
    const long food = wraps * 110L + 5;
    const long feedEvery = std::max(1L, ticks / food);
    f.wormShapesBefore = g.form.Shape1.count();
    f.wallShapesBefore = g.form.Shape4.count();
    f.rssBeforeKb = ResidentKb();

    long owed = 0;
    for (f.ticks = 1; f.ticks <= ticks; ++f.ticks) {
        // Fed on schedule and never by chance, so the wraps come as planned;
        // a meal due while the cell ahead cannot take food waits for one that can.
        if (f.ticks % feedEvery == 0 && m.Bonus + owed < food) ++owed;
        // With nothing owed, the autopilot steers round the food so that no chance meal upsets the
        // schedule.
        m.Direction = SafeDirection(m, owed == 0);
        if (owed > 0 && CanFeedAhead(g)) {
            g.putFoodAhead();
            --owed;
        }
        const int bonus = m.Bonus;
        const int delivered = g.window.ticksDelivered;
        g.tick();
        // These per-tick records are emptied so that they do not pile up over the whole run and
        // skew the memory figures.
        g.window.invalidated.clear();
        g.window.controlNotices.clear();
        g.random.log.clear();
        if (g.window.closed()) {
            f.failure = "the worm died at tick " + std::to_string(f.ticks) + ", Bonus " +
                        std::to_string(m.Bonus) + ", level " + std::to_string(m.LevelIndex);
            break;
        }
        if (g.window.ticksDelivered == delivered) {
            f.failure = "the timer stopped at tick " + std::to_string(f.ticks);
            break;
        }
        // A change in tens marks a level change, as from 19 to 20; landing on level 0 then means a
        // wrap back to the first map.
        if (bonus / 10 != m.Bonus / 10) {
            ++f.levelChanges;
            if (m.LevelIndex == 0) {
                ++f.wraps;
                // The first wrap is the settled point the later memory readings are measured
                // against.
                if (f.wraps == 1) f.rssSettledKb = ResidentKb(), f.heapSettled = LiveHeapBytes();
            }
        }
        const int wormShapes = g.form.Shape1.count(), wallShapes = g.form.Shape4.count();
        f.wormShapesMost = std::max(f.wormShapesMost, wormShapes);
        f.wallShapesMost = std::max(f.wallShapesMost, wallShapes);
        if (wormShapes != m.Segments.n() || wallShapes != WallsOfMap(m.LevelIndex)) {
            f.failure = "live shapes " + std::to_string(wormShapes) + " and " +
                        std::to_string(wallShapes) + " at tick " + std::to_string(f.ticks);
            break;
        }
        if (const std::string why = CheckInvariants(g.form); !why.empty()) {
            f.failure = why + " at tick " + std::to_string(f.ticks);
            break;
        }
        ++f.checks;
    }
    // A completed loop leaves ticks one past the limit; after a break it already names the failing
    // tick.
    f.ticks = std::min(f.ticks, ticks);
    f.bonus = m.Bonus;
    f.wormShapesAfter = g.form.Shape1.count();
    f.wallShapesAfter = g.form.Shape4.count();
    f.rssAfterKb = ResidentKb();
    f.heapAfter = LiveHeapBytes();
    return f;
}

}  // namespace worm::testing
