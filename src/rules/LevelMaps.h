#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Module1.h"

namespace worm {

// A level map: the 18 rows of the wall grid, 30 characters each, row 0 first,
// joined without separators. "1" is a wall; anything else is free.
using LevelMap = std::string_view;

constexpr int MapRows = 18;
constexpr int MapCols = 30;
constexpr int MapLength = MapRows * MapCols;

// The built-in maps, loaded in turn, a new one every ten points.
extern const std::array<LevelMap, 11> LevelMaps;

// The number of walls in a map.
constexpr int WallsIn(LevelMap map) {
    return static_cast<int>(std::count(map.begin(), map.end(), '1'));
}

// The wall flag of the map cell at 1-based position p; past the end is free.
constexpr bool IsWallAt(LevelMap map, int p) {
    return p >= 1 && static_cast<size_t>(p) <= map.size() && map[static_cast<size_t>(p - 1)] == '1';
}

// The level to load and the timer interval for it. Past the last map the
// levels start over with map 0, and the game runs twice as fast. A player's
// level file brings its own number of maps.
struct LevelStart {
    int16_t levelIndex;
    int32_t interval;
};
LevelStart WrapLevel(int16_t levelIndex, int32_t interval, size_t mapCount = LevelMaps.size());

// The wall grid in the map format: its rows 0 to lastRow - 1 and columns 0 to
// lastColumn - 1 (the spare row and column left out), "1" for a wall.
std::string MapString(const WallGrid& field);

}  // namespace worm
