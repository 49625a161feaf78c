/*
 * Checks where shapes and walls stand in pixels for a given cell size, and where walls start their
 * fly-in for a fraction u of the field. It also checks how the editor maps a pointer in a client
 * area to a cell and back again. Every case uses the same 18 by 30 grid, so only the cell size and
 * the client size vary.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "rules/Geometry.h"
#include "support/EditorPoint.h"

namespace worm::testing {
namespace {

Module1 Field(int16_t cellSize) {
    Module1 m;
    m.FieldRows = 18;
    m.FieldCols = 30;
    m.CellSize = cellSize;
    m.Field = WallGrid(18, 30);
    return m;
}

// A worm index i stands at (i - 1) times the cell size. A wall at grid index i stands at i times
// the cell size, with 14 more on top. At cell 20 and index 10 this gives 180 for shapes, 200 for
// the wall's left and 214 for its top.
TEST(Geometry, ShapesStandOnTheirCellsAndWallsFourteenPixelsLower) {
    const struct {
        int16_t cellSize;
        int index;  // a worm row or column from 1; a grid row or column from 0
        int16_t shape, wallTop, wallLeft;
    } cases[] = {
        {20, 1, 0, 34, 20},
        {20, 10, 180, 214, 200},
        {20, 18, 340, 374, 360},
        {21, 1, 0, 35, 21},
        {21, 10, 189, 224, 210},
        // 16-bit products stop at the limit.
        {2000, 20, Int16Max, Int16Max, Int16Max},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << c.cellSize << " index " << c.index);
        const Module1 m = Field(c.cellSize);
        EXPECT_EQ(ShapeTop(m, c.index), c.shape);
        EXPECT_EQ(ShapeLeft(m, c.index), c.shape);
        EXPECT_EQ(WallTop(m, c.index), c.wallTop);
        EXPECT_EQ(WallLeft(m, c.index), c.wallLeft);
    }
}

// The top is a 16-bit product; the left is not.
TEST(Geometry, WallsStartTheirFlyInAnywhereOverTheField) {
    // The top is 14 plus u times rows times the cell size, and the left is u times columns times
    // the cell size. At cell 20 and u 0.5 that is 194 and 300. At cell 2000 the 16-bit 36000 stops
    // at 32767, giving 14 + 16383.5, while the left uses the full 60000.
    const struct {
        int16_t cellSize;
        double u, top, left;
    } cases[] = {
        {20, 0, 14, 0},
        {20, 0.5, 194, 300},
        {20, 0.999, 373.64, 599.4},
        {2000, 0.5, 16397.5, 30000},
    };
    for (const auto& c : cases) {
        const Module1 m = Field(c.cellSize);
        EXPECT_DOUBLE_EQ(WallStartTop(m, c.u), c.top) << c.cellSize << " " << c.u;
        EXPECT_DOUBLE_EQ(WallStartLeft(m, c.u), c.left) << c.cellSize << " " << c.u;
    }
}

// 1210 by 870 pixels: cells 40 wide and 45 high from (9, 9), whatever the cell size.
TEST(EditorCell, MapsThePointerByTheClientSize) {
    // Cells are rows by columns. At x 49 column 1 begins, and x 1209 is column 30. Points left of
    // 9 or above 9, past x 1249 or y 864, or with a NaN or infinite coordinate give no cell.
    const struct {
        float x, y;
        std::optional<Cell> cell;
    } cases[] = {
        {9, 9, Cell{0, 0}},
        {48.99f, 53.99f, Cell{0, 0}},
        {49, 54, Cell{1, 1}},
        {8.99f, 100, std::nullopt},
        {100, 8.99f, std::nullopt},
        {1209, 100, Cell{2, 30}},  // the spare column
        {1248.99f, 100, Cell{2, 30}},
        {1249, 100, std::nullopt},
        {100, 819, Cell{18, 2}},  // the spare row
        {100, 864, std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), 100, std::nullopt},
        {100, std::numeric_limits<float>::infinity(), std::nullopt},
    };
    // Each case runs at cell sizes 20 and 40 to show that the mapping uses only the client size.
    for (int16_t cellSize : {20, 40}) {
        const Module1 m = Field(cellSize);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " cell size " << cellSize);
            const std::optional<Cell> got = EditorCell(m, c.x, c.y, 1210, 870);
            // ASSERT ends the test when only one side holds a cell, so both are dereferenced only
            // when both have values.
            ASSERT_EQ(got.has_value(), c.cell.has_value());
            if (got) {
                EXPECT_TRUE(*got == *c.cell) << got->row << "," << got->col;
            }
        }
    }
}

// The tests' inverse mapping, tied to numbers worked out by hand: cells 40
// wide and 45 high from (9, 9) in 1210 by 870 pixels; 598 / 30 wide and
// 390 / 18 high in the game's 608 by 450.
TEST(EditorPoint, GivesThePlaceInACellByTheClientSize) {
    const Module1 m = Field(20);
    // across and down place the point within its cell as fractions of the cell's width and height.
    // For row 18, column 2 at 0.25 and 0.75, x is 9 + 2.25 * 40 = 99 and y is 9 + 18.75 * 45 =
    // 852.75.
    const struct {
        int r, c;
        double width, height, across, down;
        double x, y;
    } cases[] = {
        {0, 0, 1210, 870, 0.5, 0.5, 29, 31.5},
        {0, 0, 1210, 870, 0, 0, 9, 9},
        {1, 1, 1210, 870, 0, 0, 49, 54},
        {2, 30, 1210, 870, 0.5, 0.5, 1229, 121.5},   // the spare column
        {18, 2, 1210, 870, 0.25, 0.75, 99, 852.75},  // the spare row
        {3, 5, 608, 450, 0.5, 0.5, 118.63333333333334, 84.83333333333333},
    };
    for (const auto& c : cases) {
        const Point p = EditorPoint(m, c.r, c.c, c.width, c.height, c.across, c.down);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.r << "," << c.c << " in " << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.r << "," << c.c << " in " << c.width << "x" << c.height;
    }
}

// This round trip covers every cell, spare row and column included, at the game's size, the
// editor's size and an odd 333 by 99. Each point has to survive the conversion to float and map
// back to its cell.
TEST(EditorCell, ThePointOfEveryCellMapsBackToIt) {
    const Module1 m = Field(20);
    for (const auto& [w, h] :
         {std::pair{608.0, 450.0}, std::pair{1210.0, 870.0}, std::pair{333.0, 99.0}}) {
        for (int r = 0; r <= 18; ++r) {
            for (int c = 0; c <= 30; ++c) {
                const Point p = EditorPoint(m, r, c, w, h);
                const auto cell =
                    EditorCell(m, static_cast<float>(p.x), static_cast<float>(p.y), w, h);
                ASSERT_TRUE(cell && *cell == (Cell{r, c})) << w << "x" << h << " " << r << "," << c;
            }
        }
    }
}

}  // namespace
}  // namespace worm::testing
