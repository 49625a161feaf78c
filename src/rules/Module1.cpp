/*
 * Builds the level-start worm in the shared game state, then resets its heading through
 * SetStartDirection.
 */
#include "Module1.h"

namespace worm {

void Module1::PlaceWormAtStart() {
    constexpr int Length = 10;
    constexpr int16_t StartRow = 10;
    Segments = WormTable(Length);
    for (int b = 1; b <= Length; ++b) {
        Segments.set(0, b, 0);
        Segments.set(1, b, StartRow);
        // Head b=1 lands in column 11, tail b=10 in column 2.
        Segments.set(2, b, static_cast<int16_t>(12 - b));
    }
    SetStartDirection();
}

void Module1::SetStartDirection() {
    Direction = Right;
    LastDirection = 0;
}

}  // namespace worm
