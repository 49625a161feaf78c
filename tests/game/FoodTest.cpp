/*
 * Tests food placement through Draw_Fud1 on a scripted random source. Each attempt reseeds and
 * draws a row, then reseeds and draws a column. A cell on the worm or a wall starts a new attempt,
 * and once a cell is taken three more draws set the colour. Script queues the draws, Place clears
 * the call log and places the food, and ExpectShownAt checks both the stored food cell and the
 * Shape2 rectangle. AddWall takes zero-based field coordinates, one less than a cell's row and
 * column.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "rules/Step.h"
#include "support/Arrange.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

constexpr double AlmostOne = 0x1.fffffffffffffp-1;  // the largest draw below 1

// A fresh game: the worm lies in row 10, columns 2 to 11, on map 0.
class Food : public ::testing::Test {
protected:
    // Scripts the candidates in order, then the three colour draws.
    void Script(const std::vector<Cell>& candidates, std::vector<double> colour = {0.5, 0.5, 0.5}) {
        // Clearing first drops any draws an earlier case left unused, so each case starts from its
        // own script.
        g.random.script.clear();
        for (const auto& [row, col] : candidates) {
            g.random.script.push_back(RowDraw(row));
            g.random.script.push_back(ColDraw(col));
        }
        // The colour draws go after every candidate's pair because, as the logs below show, they
        // are taken only after a cell is accepted.
        for (double c : colour) g.random.script.push_back(c);
    }
    void Place() {
        // Clearing the log leaves only this placement's reseeds and draws for the test to compare.
        g.random.log.clear();
        g.form.Draw_Fud1();
    }
    Cell food() const { return {g.form.state.FoodRow, g.form.state.FoodCol}; }
    void ExpectShownAt(Cell cell) {
        EXPECT_EQ(food(), cell);
        const Shape& s = g.form.Shape2;
        EXPECT_TRUE(s.visible());
        // Cells are one-based and 20 units square, so cell (4, 20) has top 60 and left 380.
        EXPECT_EQ(s.top(), (cell.row - 1) * 20);
        EXPECT_EQ(s.left(), (cell.col - 1) * 20);
        EXPECT_EQ(s.width(), 20);
        EXPECT_EQ(s.height(), 49);
    }

    Game g;
};

TEST_F(Food, StaysOffTheLastRowAndColumn) {
    const struct {
        double rowDraw, colDraw;
        Cell cell;
    } cases[] = {
        {0.0, 0.0, {1, 1}},
        {AlmostOne, AlmostOne, {17, 29}},
        {16.999 / 17, 28.999 / 29, {17, 29}},
        {AlmostOne, 0.0, {17, 1}},
    };
    // Draw 0 gives row and column 1, and the largest draw below 1 gives row 17 and column 29, so
    // the grid's row 18 and column 30 are never candidates. A draw of 16.999/17 still lands in row
    // 17.
    for (const auto& c : cases) {
        g.random.script = {c.rowDraw, c.colDraw, 0.5, 0.5, 0.5};
        Place();
        ExpectShownAt(c.cell);
    }
}

TEST_F(Food, NeverLandsOnTheWormOrAWallOverManyPlacements) {
    g.m().LevelIndex = 8;  // the map with the most walls
    g.form.Contur_Load();
    // Each pass places food again from the state the last pass left. The ASSERT stops at the first
    // placement that breaks an invariant and names its index.
    for (int i = 0; i < 500; ++i) {
        Place();
        ASSERT_EQ(CheckInvariants(g.form), "") << "placement " << i;
    }
}

TEST_F(Food, TakesACandidateThatSharesOnlyARowOrOnlyAColumnWithTheWorm) {
    // The worm holds row 10, columns 2 to 11, so each of these cells shares at most one coordinate
    // with it and is free. Seven log entries are four for the coordinates plus three for the
    // colour.
    const Cell cases[] = {{10, 20}, {10, 1}, {3, 5}, {17, 11}, {9, 2}};
    for (const Cell& cell : cases) {
        Script({cell});
        Place();
        ExpectShownAt(cell);
        EXPECT_EQ(g.random.log.size(), 7u) << "one attempt only";
    }
}

TEST_F(Food, RejectsACellOfTheWormOrAWallAndDrawsBothCoordinatesAgain) {
    AddWall(g, 2, 2);  // grid cell (3, 3)
    const struct {
        const char* what;
        Cell blocked;
    } cases[] = {{"head", {10, 11}}, {"body", {10, 6}}, {"tail", {10, 2}}, {"wall", {3, 3}}};
    const std::vector<std::string> twoAttempts = {"reseed", "draw", "reseed", "draw",
                                                  "reseed", "draw", "reseed", "draw",
                                                  "draw",   "draw", "draw"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The blocked cell is scripted first and (4, 20) second, so two attempts are needed. Two
        // attempts of four coordinate entries plus three colour draws give the 11 entries in
        // twoAttempts.
        Script({c.blocked, {4, 20}});
        Place();
        ExpectShownAt({4, 20});
        EXPECT_EQ(g.random.log, twoAttempts);
    }
}

TEST_F(Food, ReseedsBeforeEachCoordinateAndNeverBeforeTheColour) {
    Script({{2, 2}});
    Place();
    const std::vector<std::string> want = {"reseed", "draw", "reseed", "draw",
                                           "draw",   "draw", "draw"};
    EXPECT_EQ(g.random.log, want);
}

TEST_F(Food, ColourRoundsHalfToEvenWithRedNeverBelow100) {
    const struct {
        std::vector<double> draws;
        int red, green, blue;
    } cases[] = {
        {{0.0, 0.0, 0.0}, 100, 0, 0},
        {{AlmostOne, AlmostOne, AlmostOne}, 255, 255, 255},
        {ColourDraws(100.5, 0.5, 1.5), 100, 0, 2},
        {ColourDraws(101.5, 2.5, 254.5), 102, 2, 254},
        {ColourDraws(100.49, 127.51, 3.5), 100, 128, 4},
    };
    // The first two cases show red spanning 100 to 255 and green and blue 0 to 255. ColourDraws
    // gives draws for wanted values, and halves go to the even neighbour: 100.5 gives 100, 101.5
    // gives 102, 2.5 gives 2 and 3.5 gives 4.
    for (const auto& c : cases) {
        Script({{5, 5}}, c.draws);
        Place();
        const uint32_t colour = g.form.Shape2.fillColour();
        EXPECT_EQ(RedOf(colour), c.red);
        EXPECT_EQ(GreenOf(colour), c.green);
        EXPECT_EQ(BlueOf(colour), c.blue);
    }
}

// Covers every candidate cell (rows 1-17, columns 1-29) that the worm leaves
// free, except `keep`; the grid's last row and column stay free.
void WallInCandidates(Game& g, Cell keep) {
    const WormTable& seg = g.m().Segments;
    for (int row = 1; row <= 17; ++row) {
        for (int col = 1; col <= 29; ++col) {
            // Cells of the worm are skipped, so only free candidates are walled.
            if (!OnWorm(seg, {row, col}) && Cell{row, col} != keep) AddWall(g, row - 1, col - 1);
        }
    }
}

struct OnlyFreeCase {
    const char* name;
    Cell cell;
};
// This lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const OnlyFreeCase& c, std::ostream* os) { *os << c.name; }

class OnlyFreeCandidate : public Food, public ::testing::WithParamInterface<OnlyFreeCase> {};

TEST_P(OnlyFreeCandidate, IsWhereTheFoodGoes) {
    // With one candidate left free, placement can only end there, whatever the draws are.
    WallInCandidates(g, GetParam().cell);
    Place();
    ExpectShownAt(GetParam().cell);
    EXPECT_EQ(CheckInvariants(g.form), "");
}

// The lambda names each instance after its case, such as FirstCorner.
INSTANTIATE_TEST_SUITE_P(Food, OnlyFreeCandidate,
                         ::testing::Values(OnlyFreeCase{"FirstCorner", {1, 1}},
                                           OnlyFreeCase{"Middle", {5, 21}},
                                           OnlyFreeCase{"LastCandidate", {17, 29}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Food, GivesUpHiddenWhenNoCandidateCellIsFree) {
    // Row 18 and column 30 are free, but the food never goes there.
    WallInCandidates(g, {0, 0});
    Place();
    EXPECT_FALSE(g.form.Shape2.visible());
    // Giving up leaves the food cell at (0, 0), outside the one-based candidate range.
    EXPECT_EQ(food(), (Cell{0, 0}));
    EXPECT_EQ(CheckInvariants(g.form), "");

    // The game goes on without food: the next tick hits a wall.
    g.tick();
    // The only message is the one the tick shows when the game ends.
    EXPECT_EQ(g.window.messages, std::vector<std::string>{"Конец игры!  0"});
}

}  // namespace
}  // namespace worm::testing
