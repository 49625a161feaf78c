#pragma once

#include <cstdint>

namespace worm {

// Direction codes, equal to the arrow keys' codes.
enum DirectionCode : int16_t { Left = 37, Up = 38, Right = 39, Down = 40 };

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
