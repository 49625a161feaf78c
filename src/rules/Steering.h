#pragma once

#include <cmath>
#include <cstdint>

#include "Direction.h"

namespace worm {

// The pause flag after Pause or Space: its bitwise complement, so 0 and -1
// take turns.
constexpr int16_t PauseToggled(int16_t paused) { return static_cast<int16_t>(~paused); }

// The direction of a press (dx, dy) away from the head: sideways when it is at
// least as far sideways as up or down, so a tie and the corner itself go sideways.
inline int16_t DirectionToward(float dx, float dy) {
    if (std::fabs(dx) >= std::fabs(dy)) return dx > 0 ? Right : Left;
    return dy > 0 ? Down : Up;
}

}  // namespace worm
