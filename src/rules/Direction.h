#pragma once

#include <cstdint>

#include "keys/KeyCodes.h"

namespace worm {

// A direction is named by its arrow key's code: the game stores the code of
// the arrow pressed as the direction to take.
using Key::Down;
using Key::Left;
using Key::Right;
using Key::Up;

// The reverse of a direction; 0 for anything else, such as "none yet".
constexpr int16_t Opposite(int direction) {
    switch (direction) {
        case Left:
            return Right;
        case Right:
            return Left;
        case Up:
            return Down;
        case Down:
            return Up;
        default:
            return 0;
    }
}

}  // namespace worm
