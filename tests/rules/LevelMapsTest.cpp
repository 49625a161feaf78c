/*
 * Checks the built-in map strings: they hold only '0' and '1' and leave the worm's start free. It
 * also checks how IsWallAt reads a position counted from 1, how WrapLevel restarts the level cycle
 * at half the interval, and how MapString flattens a wall grid row after row.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/LevelMaps.h"

namespace worm::testing {
namespace {

// Lengths and wall counts are static_asserts beside the maps.
TEST(LevelMaps, EachMapHoldsOnlyZerosAndOnes) {
    for (size_t i = 0; i < LevelMaps.size(); ++i)
        EXPECT_EQ(LevelMaps[i].find_first_not_of("01"), LevelMap::npos) << "map " << i;
}

TEST(LevelMaps, WormStartCellsAreFreeInEveryMap) {
    // Position 30 * 9 + c + 1 is grid row 9, column c, in a 30-wide map read from 1. Columns 1 to
    // 10 there are the worm's start in row 10, columns 2 to 11.
    for (size_t i = 0; i < LevelMaps.size(); ++i)
        for (int c = 1; c <= 10; ++c)
            EXPECT_FALSE(IsWallAt(LevelMaps[i], 30 * 9 + c + 1)) << "map " << i << " column " << c;
}

TEST(LevelMaps, IsWallAtReadsOnlyOnesInsideTheString) {
    // Only a '1' at index p - 1 is a wall. Any other character, a position of 0 or less, or a
    // position past the string's end reads as free, and an empty string has no walls.
    const std::string shortMap = "1";
    const std::string longMap = std::string(MapLength - 1, '0') + "1" + "111";
    const std::string odd = "1 20x01";
    const struct {
        LevelMap map;
        int p;
        bool wall;
    } cases[] = {
        {shortMap, 1, true},
        {shortMap, 2, false},
        {shortMap, MapLength, false},
        {longMap, MapLength - 1, false},
        {longMap, MapLength, true},
        {odd, 1, true},
        {odd, 2, false},
        {odd, 3, false},
        {odd, 4, false},
        {odd, 5, false},
        {odd, 7, true},
        {odd, 0, false},
        {odd, -1, false},
        {"", 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWallAt(c.map, c.p), c.wall) << "\"" << c.map << "\" at " << c.p;
}

// The halving's own sequence is NumbersTest's; here only whether it applies.
TEST(LevelMaps, PastTheLastMapTheLevelsStartOverAtHalfTheInterval) {
    // Levels 0 to 10 pass through unchanged. Level 11 restarts at 0 with the halved interval, so
    // 75 becomes 38 and 0 stays 0.
    const struct {
        int16_t level;
        int32_t interval;
        int16_t nextLevel;
        int32_t nextInterval;
    } cases[] = {
        {0, 300, 0, 300}, {1, 300, 1, 300}, {10, 300, 10, 300}, {11, 300, 0, 150},
        {11, 75, 0, 38},  {11, 0, 0, 0},    {10, 75, 10, 75},
    };
    for (const auto& c : cases) {
        const LevelStart got = WrapLevel(c.level, c.interval);
        EXPECT_EQ(got.levelIndex, c.nextLevel) << c.level << " at " << c.interval;
        EXPECT_EQ(got.interval, c.nextInterval) << c.level << " at " << c.interval;
    }
}

TEST(LevelMaps, APlayersMapsStartOverPastTheirOwnLastMap) {
    // The third argument is the player's map count. With 2 maps, level 2 already wraps, and with
    // 12 maps, level 11 still stands.
    const struct {
        size_t maps;
        int16_t level;
        int32_t interval;
        int16_t nextLevel;
        int32_t nextInterval;
    } cases[] = {
        {2, 0, 300, 0, 300}, {2, 1, 300, 1, 300}, {2, 2, 300, 0, 150},    {2, 2, 150, 0, 75},
        {1, 0, 300, 0, 300}, {1, 1, 300, 0, 150}, {12, 11, 300, 11, 300},
    };
    for (const auto& c : cases) {
        const LevelStart got = WrapLevel(c.level, c.interval, c.maps);
        EXPECT_EQ(got.levelIndex, c.nextLevel) << c.level << " of " << c.maps;
        EXPECT_EQ(got.interval, c.nextInterval) << c.level << " of " << c.maps;
    }
}

TEST(LevelMaps, TheMapStringLeavesOutTheSpareRowAndColumn) {
    // WallGrid(2, 3) takes indices up to row 2 and column 3, so the spare row and column can be
    // written but stay out of the string. Rows 0 and 1 give "010" and "001".
    WallGrid small(2, 3);  // rows 0 and 1, columns 0 to 2, and the spare ones
    small(0, 1) = 5;
    small(1, 2) = -1;  // any number but 0 is a wall
    small(2, 0) = 7;   // spare row
    small(0, 3) = 8;   // spare column
    EXPECT_EQ(MapString(small), "010001");

    WallGrid field(18, 30);
    field(0, 0) = 1;
    field(9, 11) = 2;
    field(17, 29) = 3;
    field(18, 29) = 4;
    field(17, 30) = 5;
    std::string want(MapLength, '0');
    // Row r, column c lands at index r * 30 + c, so (9, 11) is at 281 and (17, 29) at 539. The
    // writes in row 18 and column 30 leave no mark.
    want[0] = want[281] = want[539] = '1';
    EXPECT_EQ(MapString(field), want);
}

}  // namespace
}  // namespace worm::testing
