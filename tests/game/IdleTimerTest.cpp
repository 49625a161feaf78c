/*
 * Checks that the form's timer is idle exactly while the game is paused, by running one Game
 * through a fixed series of events that pause and resume it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "keys/KeyCodes.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

// The window may sleep through ticks exactly while they would do nothing.
struct PauseEvent {
    std::string name;
    std::function<void(Game&)> act;
    bool paused;
};

TEST(IdleTimer, FollowsThePauseThroughEveryWayOfSettingIt) {
    // The events run in order on one game, so each expected pause depends on the events before it.
    // Pause resumes a paused game and pauses a running one, and restoring the window keeps the
    // pause that minimising set.
    const PauseEvent events[] = {
        {"Space pauses", [](Game& g) { g.form.Form_KeyDown(Key::Space, 0); }, true},
        {"Pause resumes", [](Game& g) { g.form.Form_KeyDown(Key::Pause, 0); }, false},
        {"minimising pauses", [](Game& g) { g.window.minimise(); }, true},
        {"restoring keeps the pause", [](Game& g) { g.window.restore(); }, true},
        {"a letter resumes", [](Game& g) { g.form.Form_KeyDown(Key::Letter('A'), 0); }, false},
        {"Pause pauses", [](Game& g) { g.form.Form_KeyDown(Key::Pause, 0); }, true},
        {"a press resumes", [](Game& g) { g.form.Form_MouseDown(1, 0, 500, 100); }, false},
        {"Space pauses again", [](Game& g) { g.form.Form_KeyDown(Key::Space, 0); }, true},
        {"an arrow resumes", [](Game& g) { g.form.Form_KeyDown(Key::Down, 0); }, false},
    };
    Game g;
    ASSERT_FALSE(g.form.Timer1.idle());
    for (const PauseEvent& e : events) {
        e.act(g);
        // Both the Paused flag and the timer's idleness must match after every event.
        EXPECT_EQ(g.m().Paused != 0, e.paused) << e.name;
        EXPECT_EQ(g.form.Timer1.idle(), e.paused) << e.name;
    }
}

}  // namespace
}  // namespace worm::testing
