#pragma once

#include "Clock.h"

namespace worm {

// The system's local time of day.
class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() override;
};

}  // namespace worm
