#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/KeyCodes.h"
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
        {"Space pauses", [](Game& g) { g.form.Form_KeyDown(Key::Space, 0); }},
        {"Pause resumes", [](Game& g) { g.form.Form_KeyDown(Key::Pause, 0); }},
        {"minimising pauses", [](Game& g) { g.window.minimise(); }},
        {"restoring keeps the pause", [](Game& g) { g.window.restore(); }},
        {"a letter resumes", [](Game& g) { g.form.Form_KeyDown(Key::Letter('A'), 0); }},
        {"Pause pauses", [](Game& g) { g.form.Form_KeyDown(Key::Pause, 0); }},
        {"a press resumes", [](Game& g) { g.form.Form_MouseDown(1, 0, 500, 100); }},
        {"Space pauses again", [](Game& g) { g.form.Form_KeyDown(Key::Space, 0); }},
        {"an arrow resumes", [](Game& g) { g.form.Form_KeyDown(Key::Down, 0); }},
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
