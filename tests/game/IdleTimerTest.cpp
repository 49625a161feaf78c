#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/Game.h"

namespace worm::testing {
namespace {

// The window may sleep through ticks exactly while they would do nothing.
struct PauseEvent {
    std::string name;
    std::function<void(Game&)> act;
};

TEST(IdleTimer, FollowsThePauseThroughEveryWayOfSettingIt) {
    const PauseEvent events[] = {
        {"Space pauses", [](Game& g) { g.form.Form_KeyDown(32, 0); }},
        {"Pause resumes", [](Game& g) { g.form.Form_KeyDown(19, 0); }},
        {"minimising pauses", [](Game& g) { g.window.minimise(); }},
        {"restoring keeps the pause", [](Game& g) { g.window.restore(); }},
        {"a letter resumes", [](Game& g) { g.form.Form_KeyDown('A', 0); }},
        {"Pause pauses", [](Game& g) { g.form.Form_KeyDown(19, 0); }},
        {"a press resumes", [](Game& g) { g.form.Form_MouseDown(1, 0, 500, 100); }},
        {"Space pauses again", [](Game& g) { g.form.Form_KeyDown(32, 0); }},
        {"an arrow resumes", [](Game& g) { g.form.Form_KeyDown(40, 0); }},
    };
    Game g;
    ASSERT_FALSE(g.form.Timer1.idle());
    for (const PauseEvent& e : events) {
        e.act(g);
        EXPECT_EQ(g.form.Timer1.idle(), g.m().Paused != 0) << e.name;
    }
}

}  // namespace
}  // namespace worm::testing
