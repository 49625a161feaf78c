/*
 * Sets a test game up by hand, laying the worm on given cells and finding the draws behind a food
 * colour, and fails the test through GoogleTest when that cannot be done exactly.
 */
#include "support/Arrange.h"

#include <gtest/gtest.h>

#include "support/Fakes.h"

namespace worm::testing {

void LayWorm(Game& g, const std::vector<Cell>& cells, int16_t direction) {
    WormTable& seg = g.m().Segments;
    // The worm's length cannot change here; a mismatch fails and returns at once.
    ASSERT_EQ(static_cast<size_t>(seg.n()), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        seg.set(1, static_cast<int>(i + 1), static_cast<int16_t>(cells[i].row));
        seg.set(2, static_cast<int>(i + 1), static_cast<int16_t>(cells[i].col));
    }
    g.form.Draw_Worm1();
    // Direction and LastDirection both set, so the next tick treats the worm as already moving
    // that way.
    g.m().Direction = direction;
    g.m().LastDirection = direction;
}

std::vector<double> ColourDraws(double red, double green, double blue) {
    const std::vector<double> draws = {DrawGiving(155, 100, red), DrawGiving(255, 0, green),
                                       DrawGiving(255, 0, blue)};
    // Each draw must map back to exactly the colour asked for.
    EXPECT_EQ(draws[0] * 155 + 100, red);
    EXPECT_EQ(draws[1] * 255, green);
    EXPECT_EQ(draws[2] * 255, blue);
    return draws;
}

}  // namespace worm::testing
