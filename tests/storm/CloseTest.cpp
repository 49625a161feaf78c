/*
 * Checks that closing the window ends the game for good: during each kind of level load at every
 * fly-in frame, inside the game-over box, while paused and while minimised, and that a tick
 * falling due inside a handler that lets events run changes nothing. Before builds a fresh Game
 * poised just ahead of a load and RunLoad sets it off, while the window's atWait and
 * duringMessageBox hooks run a close or a tick at a chosen moment inside it. Snapshot comparisons
 * after the close prove that neither the platform's timer nor a direct Timer1_Timer call still
 * moves the game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "keys/KeyCodes.h"
#include "support/Autopilot.h"
#include "support/Game.h"
#include "support/Snapshot.h"

namespace worm::testing {
namespace {

// The two ways out: Esc goes through the form's own key handler, while CloseBox closes the window
// from the platform side.
enum class Closer { Esc, CloseBox };

void CloseBy(Game& g, Closer closer) {
    if (closer == Closer::Esc)
        g.form.Form_KeyDown(Key::Esc, 0);
    else
        g.window.close();
}

// Once closed, neither the platform's timer nor a direct call of the tick
// changes anything.
void ExpectNoTickAfterClose(Game& g) {
    // The Snapshot catches a direct Timer1_Timer call that still acts, and the unchanged
    // ticksDelivered shows the platform's timer delivered nothing.
    const Snapshot before = Take(g);
    const int delivered = g.window.ticksDelivered;
    g.tick();
    g.form.Timer1_Timer();
    EXPECT_EQ(g.window.ticksDelivered, delivered);
    EXPECT_TRUE(Take(g) == before) << "a tick ran after the close";
}

// First is the start-up load from Form_Load; LevelChange and Wrap are loads set off by the meal
// that follows PlayUntil in Before.
enum class Load { First, LevelChange, Wrap };

// A game just before the load, with one wait per fly-in frame.
std::unique_ptr<Game> Before(Load load) {
    auto g = std::make_unique<Game>(3, load != Load::First);
    g->clock.step = 0.06;
    // Bonus 9 leaves the worm one meal short of the next level, so the meal RunLoad serves brings
    // Bonus to 10 and the load of level 1, as the clean run asserts.
    if (load == Load::LevelChange) PlayUntil(*g, {.bonus = 9});
    if (load == Load::Wrap) PlayUntil(*g, {.bonus = 109});
    return g;
}

void RunLoad(Game& g, Load load) {
    if (load == Load::First) {
        g.form.Form_Load();
    } else {
        // SteerAndFeed puts food on the cell ahead only when CanFeedAhead allows, so the load is
        // not certain; the clean run's frames > 0 check catches a run where no meal, and so no
        // load, happened.
        SteerAndFeed(g);
        g.tick();
    }
}

struct LoadCase {
    const char* name;
    Load load;
    Closer closer;
};

class ClosingDuringALoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ClosingDuringALoad, StopsTheLoadAtOnceAtEveryFrame) {
    const LoadCase& c = GetParam();
    auto clean = Before(c.load);
    ASSERT_FALSE(clean->window.closed());
    // Frames are counted as waits: if waits is 5 before the load and 17 after, the load has 12
    // frames, and each gets its own closing run.
    const int start = clean->window.waits;
    RunLoad(*clean, c.load);
    const int frames = clean->window.waits - start;
    ASSERT_FALSE(clean->window.closed());
    ASSERT_GT(frames, 0);
    if (c.load == Load::Wrap) {
        ASSERT_EQ(clean->form.Timer1.interval(), 150);
    }
    if (c.load == Load::LevelChange) {
        ASSERT_EQ(clean->m().LevelIndex, 1);
    }

    // Each frame gets a fresh Game from Before, since a closed game cannot be reloaded.
    for (int frame = 1; frame <= frames; ++frame) {
        SCOPED_TRACE("closed in frame " + std::to_string(frame) + " of " + std::to_string(frames));
        auto g = Before(c.load);
        // Frame 1 closes on the very first wait of the load, and frame equal to frames closes on
        // its last.
        const int at = g->window.waits + frame;
        g->window.atWait(at, [&game = *g, closer = c.closer] { CloseBy(game, closer); });
        RunLoad(*g, c.load);
        EXPECT_TRUE(g->window.closed());
        // One more wait after the closing one is tolerated; two or more mean the fly-in carried
        // on.
        EXPECT_LE(g->window.waits - at, 1) << "the load went on after the close";
        EXPECT_FALSE(g->form.loading());
        EXPECT_TRUE(g->window.messages.empty());
        // A start-up cut short starts no timer.
        if (c.load == Load::First) {
            EXPECT_EQ(g->form.Timer1.interval(), 0);
        }
        ExpectNoTickAfterClose(*g);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, ClosingDuringALoad,
    ::testing::Values(LoadCase{"FirstLoadByEsc", Load::First, Closer::Esc},
                      LoadCase{"FirstLoadByCloseBox", Load::First, Closer::CloseBox},
                      LoadCase{"LevelChangeByEsc", Load::LevelChange, Closer::Esc},
                      LoadCase{"LevelChangeByCloseBox", Load::LevelChange, Closer::CloseBox},
                      LoadCase{"WrapByEsc", Load::Wrap, Closer::Esc},
                      LoadCase{"WrapByCloseBox", Load::Wrap, Closer::CloseBox}),
    [](const auto& info) { return std::string(info.param.name); });

// closeAt drives the game to the moment and closes it there; pausedAfter and boxes are the Paused
// value and the number of message boxes expected afterwards.
struct MomentCase {
    const char* name;
    Closer closer;
    std::function<void(Game&, Closer)> closeAt;
    int16_t pausedAfter;
    size_t boxes;
};

// The worm turns back onto its body on the first tick of a level, which ends the game.
void GameOverWith(Game& g, std::function<void()> inBox) {
    g.m().Direction = Left;
    // The hook is registered before the tick so that it runs while the game-over box from that
    // tick is still open.
    g.window.duringMessageBox(std::move(inBox));
    g.tick();
}

class ClosingAtAnyMoment : public ::testing::TestWithParam<MomentCase> {};

TEST_P(ClosingAtAnyMoment, EndsTheGameForGood) {
    const MomentCase& c = GetParam();
    Game g;
    c.closeAt(g, c.closer);
    EXPECT_TRUE(g.window.closed());
    EXPECT_EQ(g.window.messages.size(), c.boxes);
    EXPECT_EQ(g.m().Paused, c.pausedAfter);
    ExpectNoTickAfterClose(g);
}

const auto InBox = [](Game& g, Closer closer) {
    GameOverWith(g, [&g, closer] { CloseBy(g, closer); });
};
// Space pauses first; the cases expect Paused -1 after the close box and 0 after Esc.
const auto WhilePaused = [](Game& g, Closer closer) {
    g.form.Form_KeyDown(Key::Space, 0);
    CloseBy(g, closer);
};
// The close-box case still expects Paused -1 afterwards, so minimising alone leaves the game
// paused.
const auto WhileMinimised = [](Game& g, Closer closer) {
    g.window.minimise();
    CloseBy(g, closer);
};

INSTANTIATE_TEST_SUITE_P(
    Moments, ClosingAtAnyMoment,
    // Inside the game-over box only the close box: the modal box takes every
    // key itself (its answers are QtGameOverBox's cases in WindowTest).
    ::testing::Values(MomentCase{"InsideTheGameOverBoxByCloseBox", Closer::CloseBox, InBox, 0, 1},
                      // Esc clears the pause like every key but Space and Pause.
                      MomentCase{"WhilePausedByEsc", Closer::Esc, WhilePaused, 0, 0},
                      MomentCase{"WhilePausedByCloseBox", Closer::CloseBox, WhilePaused, -1, 0},
                      MomentCase{"WhileMinimisedByEsc", Closer::Esc, WhileMinimised, 0, 0},
                      MomentCase{"WhileMinimisedByCloseBox", Closer::CloseBox, WhileMinimised, -1,
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A tick that falls due inside another handler that lets events run is dropped.
struct NestedTickCase {
    const char* name;
    Load load;  // the load to fall into, unless inBox
    bool inBox;
    bool direct;  // Timer1_Timer called directly rather than by the platform's timer
};

class TickInsideAHandler : public ::testing::TestWithParam<NestedTickCase> {};

TEST_P(TickInsideAHandler, ChangesNothing) {
    const NestedTickCase& c = GetParam();
    auto g = c.inBox ? std::make_unique<Game>() : Before(c.load);
    int checked = 0;
    // Each call snapshots, ticks once by the chosen route and compares; checked counts the calls
    // so the test can prove the hooks fired at all.
    const auto tickAndCompare = [&g, &c, &checked] {
        const Snapshot before = Take(*g);
        if (c.direct)
            g->form.Timer1_Timer();
        else
            g->tick();
        EXPECT_TRUE(Take(*g) == before) << "a tick ran inside another handler";
        ++checked;
    };
    if (c.inBox) {
        // The game ends on its first tick, and the tick inside its box must be dropped; afterwards
        // there is exactly one box and the window is closed.
        GameOverWith(*g, tickAndCompare);
        EXPECT_EQ(g->window.messages.size(), 1u);
        EXPECT_TRUE(g->window.closed());
    } else {
        // Ticks are tried at the first three waits of the load, each registered against the wait
        // count before RunLoad starts.
        for (int wait = 1; wait <= 3; ++wait)
            g->window.atWait(g->window.waits + wait, tickAndCompare);
        RunLoad(*g, c.load);
        EXPECT_EQ(CheckInvariants(g->form), "");
    }
    // Without this, a hook that never fired would let the test pass having compared nothing.
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, TickInsideAHandler,
    ::testing::Values(NestedTickCase{"FirstLoadByTimer", Load::First, false, false},
                      NestedTickCase{"FirstLoadDirect", Load::First, false, true},
                      NestedTickCase{"LevelChangeByTimer", Load::LevelChange, false, false},
                      NestedTickCase{"LevelChangeDirect", Load::LevelChange, false, true},
                      NestedTickCase{"GameOverBoxByTimer", Load::First, true, false},
                      NestedTickCase{"GameOverBoxDirect", Load::First, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace worm::testing
