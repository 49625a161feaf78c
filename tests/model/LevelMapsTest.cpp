/*
 * Checks the eleven level maps: their length, their characters and their wall counts, free cells
 * under the starting worm, the numbering of walls when a map is loaded, how IsWallAt reads strings
 * of any length and content, and that writing the loaded grid back gives the map text unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/LevelMaps.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

int Walls(LevelMap map) {
    int n = 0;
    // IsWallAt positions are 1-based, from 1 to MapLength.
    for (int p = 1; p <= MapLength; ++p) n += IsWallAt(map, p);
    return n;
}

TEST(LevelMaps, EachMapHasItsWallCountAndOnlyZerosAndOnes) {
    const int walls[] = {0, 92, 42, 41, 102, 88, 63, 44, 120, 73, 15};
    ASSERT_EQ(LevelMaps.size(), std::size(walls));
    for (size_t i = 0; i < LevelMaps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LevelMaps[i].size(), 540u);
        EXPECT_EQ(LevelMaps[i].find_first_not_of("01"), LevelMap::npos);
        EXPECT_EQ(Walls(LevelMaps[i]), walls[i]);
    }
}

TEST(LevelMaps, WormStartCellsAreFreeInEveryMap) {
    for (size_t i = 0; i < LevelMaps.size(); ++i)
        for (int c = 1; c <= 10; ++c)
            EXPECT_FALSE(IsWallAt(LevelMaps[i], 30 * 9 + c + 1)) << "map " << i << " column " << c;
}

TEST(LevelMaps, LoadingMapOneNumbersWallsInReadingOrder) {
    Game g;
    g.m().LevelIndex = 1;
    g.form.Contur_Load();
    const struct {
        int wall, row, col;
    } cases[] = {{1, 0, 0},  {30, 0, 29}, {31, 1, 0},  {32, 1, 29},
                 {33, 2, 0}, {61, 16, 0}, {63, 17, 0}, {92, 17, 29}};
    for (const auto& c : cases)
        EXPECT_EQ(g.m().Field(c.row, c.col), c.wall) << c.row << "," << c.col;
    EXPECT_EQ(g.m().WallCount, 92);
}

TEST(LevelMaps, IsWallAtReadsOnlyOnesInsideTheString) {
    // Positions beyond the string's end, 0 and negative positions read as no wall, and every
    // character other than '1' is free.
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

// For every map, loading it and writing the grid back through Command1_Click must reproduce the
// map text exactly.
TEST(LevelMaps, WritingTheGridBackGivesTheLoadedMap) {
    Game g;
    for (int16_t i = 0; i <= 10; ++i) {
        g.m().LevelIndex = i;
        g.form.Contur_Load();
        g.form.Command1_Click();
        EXPECT_EQ(g.form.Text1.text(), std::string(LevelMaps[static_cast<size_t>(i)]))
            << "map " << i;
    }
}

}  // namespace
}  // namespace worm::testing
