#include <gtest/gtest.h>

#include <ostream>

#include "qt/GameOverBox.h"

namespace worm::testing {
namespace {

// A 1024 by 768 screen, the game's 608 by 450 window, a 262 by 92 box.
const QRect screen(0, 0, 1024, 768);
const QSize box(262, 92);

struct PlacementCase {
    const char* name;
    QRect window;
    QRect crash;
    QPoint expected;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

const PlacementCase placementCases[] = {
    // Centred under the window, whose bottom row is 607.
    {"BelowWhereThereIsRoom", {208, 158, 608, 450}, {398, 362, 20, 20}, {380, 608}},
    // The window's bottom at the screen's: above it.
    {"AboveWhenBelowIsFull", {208, 318, 608, 450}, {398, 522, 20, 20}, {380, 226}},
    // The window as high as the screen, at its left: to its right.
    {"RightWhenBelowAndAboveAreFull", {0, 0, 608, 768}, {180, 204, 20, 20}, {608, 337}},
    // The window as large as the screen: wherever it does not hide the crash.
    {"BottomOfAFullScreenAwayFromACrashAtTheTop",
     {0, 0, 1024, 768},
     {500, 100, 20, 20},
     {380, 676}},
    {"TopOfAFullScreenAwayFromACrashAtTheBottom", {0, 0, 1024, 768}, {500, 700, 20, 20}, {380, 0}},
};

class BoxPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BoxPlacement, KeepsTheCrashInSight) {
    const PlacementCase& c = GetParam();
    const QPoint at = PlaceBeside(c.window, c.crash, box, screen);
    EXPECT_EQ(at.x(), c.expected.x());
    EXPECT_EQ(at.y(), c.expected.y());
    const QRect placed(at, box);
    EXPECT_TRUE(screen.contains(placed));
    EXPECT_FALSE(placed.intersects(c.crash.adjusted(-20, -20, 20, 20)));
}

INSTANTIATE_TEST_SUITE_P(GameOverBox, BoxPlacement, ::testing::ValuesIn(placementCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace worm::testing
