#pragma once

namespace worm {

class Clock {
public:
    virtual ~Clock() = default;
    // Local time of day in seconds, with a fraction.
    virtual double secondsSinceMidnight() = 0;
};

class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() override;
};

}  // namespace worm
