#pragma once

#include "game/Form1.h"
#include "platform/MixingRandom.h"
#include "support/Fakes.h"

namespace worm::bench {

// A started game on the tests' headless window, with the program's own
// generator: what is left is the game's own work.
struct HeadlessGame {
    testing::FakeWindow window;
    testing::FakeClock clock = JumpingClock();
    MixingRandom random{42};
    Form1 form{window, clock, random};

    HeadlessGame() {
        window.recordInvalidated = false;
        form.Form_Load();
    }

    // Food out of the worm's reach, so every tick is an ordinary one: the
    // worm runs right along its row and wraps round for ever on map 0.
    void keepFoodAway() {
        form.state.FoodRow = 0;
        form.state.FoodCol = 0;
    }

private:
    // A whole fly-in frame at every reading, so a load does its work
    // without waiting.
    static testing::FakeClock JumpingClock() {
        testing::FakeClock c;
        c.now = 3600;
        c.step = 0.1;
        return c;
    }
};

}  // namespace worm::bench
