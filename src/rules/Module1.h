#pragma once

#include <cstdint>

#include "Direction.h"
#include "WallGrid.h"
#include "WormTable.h"

namespace worm {

// The whole game state, shared by the form's handlers.
struct Module1 {
    int16_t FieldCols = 0;
    int16_t FieldRows = 0;
    int16_t CellSize = 0;
    int16_t Direction = 0;
    int16_t LastDirection = 0;
    int16_t FoodRow = 0;
    int16_t FoodCol = 0;
    int16_t Bonus = 0;
    int16_t Paused = 0;
    int16_t WallCount = 0;
    int16_t LevelIndex = 0;

    WormTable Segments;
    WallGrid Field;

    // Ten segments in grid row 10, head in column 11, heading right; no
    // shapes yet. The caller has already destroyed the old worm's shapes.
    void PlaceWormAtStart();
    // Heading right, no step taken yet: how the worm sets off on every level.
    void SetStartDirection();
};

}  // namespace worm
