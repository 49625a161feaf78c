/*
 * Checks that a freshly built Game starts with a 30 × 18 field of 20-pixel cells, a 300 ms timer,
 * the export button hidden and the window shown.
 */
#include <gtest/gtest.h>

#include "support/Game.h"

namespace worm::testing {
namespace {

TEST(Startup, LeavesTheGameReadyToPlay) {
    Game g;
    EXPECT_EQ(g.m().FieldCols, 30);
    EXPECT_EQ(g.m().FieldRows, 18);
    EXPECT_EQ(g.m().CellSize, 20);
    EXPECT_EQ(g.form.Timer1.interval(), 300);
    EXPECT_FALSE(g.form.Command1.visible());
    EXPECT_EQ(g.window.caption(), "Worm");
    EXPECT_TRUE(g.window.shown);
    EXPECT_EQ(CheckInvariants(g.form), "");
}

}  // namespace
}  // namespace worm::testing
