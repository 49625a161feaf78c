#pragma once

namespace worm {

// What the game asks of a clock: the time of day, as the tick and the level
// loader's frame wait read it. SystemClock.h reads the system's.
class Clock {
public:
    virtual ~Clock() = default;
    // Local time of day in seconds, with a fraction.
    virtual double secondsSinceMidnight() = 0;
};

}  // namespace worm
