#pragma once

#include <cmath>

namespace worm {

// A wall coordinate's move in one fly-in frame: 15 px toward its target, or
// onto it once it is closer than 10. Only a 15 px step counts as moving: a
// frame in which no coordinate stepped ends the fly-in.
struct FlyStep {
    double to;
    bool stepped;
};

inline FlyStep FlyInStep(double at, double target) {
    const double distance = target - at;
    if (std::fabs(distance) < 10) return {target, false};
    return {at + (distance > 0 ? 15 : -15), true};
}

}  // namespace worm
