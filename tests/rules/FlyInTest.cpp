/*
 * Checks FlyInStep. It moves a wall coordinate fifteen pixels toward its target until the
 * coordinate is closer than ten, then snaps onto it. The step counts are tied to the frame counts
 * in FlyInCases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rules/FlyIn.h"
#include "support/FlyInCases.h"

namespace worm::testing {
namespace {

TEST(FlyInStep, StepsFifteenUntilCloserThanTenThenSnaps) {
    // At exactly ten off the step still goes fifteen and overshoots, so 190 toward 200 lands on
    // 205 and 210 lands on 195. At 9.99 off the coordinate snaps and the step is reported as not
    // stepped.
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

// The steps FlyInStep takes from `offset` off its target before it snaps.
int RunOfSteps(double offset) {
    const double target = 200;
    double at = target + offset;
    int steps = 0;
    // The snapping call is not counted, and the cap of 100 ends a run that never settles. For
    // example, 220 toward 200 steps to 205 and then snaps, which is one step.
    for (bool stepped = true; stepped && steps < 100;) {
        const FlyStep s = FlyInStep(at, target);
        at = s.to;
        stepped = s.stepped;
        steps += stepped ? 1 : 0;
    }
    EXPECT_EQ(at, target) << "from " << offset << " off";
    return steps;
}

TEST(FlyInStep, AWallArrivesOneFrameAfterItsLongerRunOfSteps) {
    for (const FlyInCase& c : FlyInCases) {
        SCOPED_TRACE(c.what);
        // A wall arrives one frame after the longer of its two runs, the top's and the left's.
        EXPECT_EQ(std::max(RunOfSteps(c.top), RunOfSteps(c.left)) + 1, c.frames)
            << c.top << "," << c.left;
    }
}

}  // namespace
}  // namespace worm::testing
