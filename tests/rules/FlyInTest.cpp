#include <gtest/gtest.h>

#include "rules/FlyIn.h"

namespace worm::testing {
namespace {

TEST(FlyInStep, StepsFifteenUntilCloserThanTenThenSnaps) {
    const struct {
        double at, target, to;
        bool stepped;
    } cases[] = {
        {100, 200, 115, true},      {250, 200, 235, true},     {190, 200, 205, true},
        {210, 200, 195, true},      {190.01, 200, 200, false}, {209.99, 200, 200, false},
        {200, 200, 200, false},     {-9.5, 0, 0, false},       {37.25, 194, 52.25, true},
        {-300.5, 14, -285.5, true},
    };
    for (const auto& c : cases) {
        const FlyStep s = FlyInStep(c.at, c.target);
        EXPECT_EQ(s.to, c.to) << c.at << " toward " << c.target;
        EXPECT_EQ(s.stepped, c.stepped) << c.at << " toward " << c.target;
    }
}

}  // namespace
}  // namespace worm::testing
