#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "storm/Storm.h"

namespace worm::testing {

// What one or more rounds of the storm in the real window did, summed.
struct QtStormFigures {
    StormFigures game;         // events, checks, level changes, endings, as the headless storm
    long ticks = 0;            // ticks the real timer delivered outside any handler
    long ticksInHandlers = 0;  // ticks it delivered inside a load, which the game dropped
    long keyPresses = 0;       // presses and auto-repeats sent to the window
    long mousePresses = 0;     // presses sent to the window, over the form or its controls
    long pixelChecks = 0;      // screens compared with the game, cell by cell
    long clockJumps = 0;       // the time of day moved by an hour
    long boxAnswers = 0;       // game-over boxes closed by OK, Return, Escape or their close box
    long closedBesideBox = 0;  // windows closed while their game-over box stayed up
    std::array<long, 10> roundsByWraps{};  // rounds by the wraps they reached, 0 to 9
    int lowestInterval = 300;

    QtStormFigures& operator+=(const QtStormFigures& o);
};

struct QtStormOptions {
    uint64_t seed = 1;
    long maxEvents = 3000;  // events before the round quits with Esc
    bool trace = false;     // print every event as it is sent
};

// One seeded round against the real QtWindow and Form1, on whatever platform
// the QApplication runs (offscreen in the tests). Events go through Qt's own
// delivery to the window handle and the widgets; the game's timer ticks in the
// real event loop. Returns "" when every check held, otherwise the seed, the
// event's index, the broken rule and the events that led to it. Needs a
// QApplication that does not quit when its last window closes.
std::string RunQtStorm(const QtStormOptions& options, QtStormFigures& figures);

}  // namespace worm::testing
