/*
 * Checks the worm's shapes on the form and the screen areas the window is told to redraw: the
 * start layout, an ordinary tick, growth, the hidden template shape 0, and a full Draw_Worm1 pass.
 * Column 0 of Segments names the shape of each segment. A segment's box is 20 wide, with left =
 * (col - 1) * 20 and top = (row - 1) * 20, and its drawn square lies 14.5 lower (SegmentFigure).
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/Arrange.h"
#include "support/Autopilot.h"
#include "support/Game.h"

namespace worm::testing {
namespace {

// The drawn square of a segment whose box stands at left, top.
Box SegmentFigure(double left, double top) { return {left, top + 14.5, 20, 20}; }

// Every area the window was told to draw again is one of `allowed`.
// Something was redrawn, and nothing but `allowed`.
void ExpectOnlyRedrawn(const std::vector<Box>& invalidated, const std::vector<Box>& allowed) {
    // An empty list would pass the loop below without checking anything, so it is rejected first.
    EXPECT_FALSE(invalidated.empty()) << "nothing was redrawn";
    for (const Box& b : invalidated) {
        bool known = false;
        // Exact Box equality, so a redraw shifted by any amount counts as unknown.
        for (const Box& a : allowed) known |= a == b;
        EXPECT_TRUE(known) << "redrew " << b.left << "," << b.top << " " << b.width << "x"
                           << b.height;
    }
}

TEST(WormDrawing, StartPositionDrawsTenShapesHeadRightmost) {
    Game g;
    ASSERT_EQ(g.form.Shape1.count(), 10);
    EXPECT_FALSE(g.form.Shape1.exists(11));
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const Shape& s = g.form.Shape1(i);
        EXPECT_EQ(g.m().Segments(0, i), i);
        // Shape i stands at column 12 - i of row 10: the head, shape 1, at left 200, and the tail,
        // shape 10, at left 20.
        EXPECT_EQ(s.box(), (Box{(11.0 - i) * 20, 180, 20, 49}));
        EXPECT_EQ(s.fillColour(), i == 1 ? Rgb(0, 128, 128) : Rgb(0, 192, 192));
        EXPECT_TRUE(s.visible());
        EXPECT_EQ(s.kind(), ShapeKind::RoundedSquare);
    }
}

TEST(WormDrawing, OrdinaryTickMovesOnlyTheTailShapeToTheHead) {
    Game g;
    const WormPicture before = Picture(g.form);
    g.window.invalidated.clear();
    g.tick();

    // The tail shape 10 jumps to column 12, left 220, and becomes the head.
    const Shape& head = g.form.Shape1(10);
    EXPECT_EQ(head.box(), (Box{220, 180, 20, 49}));
    EXPECT_EQ(head.fillColour(), HeadColour);
    EXPECT_TRUE(head.visible());
    EXPECT_EQ(g.form.Shape1(1).fillColour(), BodyColour);
    // Shapes 2 to 9 are untouched; 1 only changed colour.
    const WormPicture after = Picture(g.form);
    // Picture lists shape 0, the template, first, so index k here is shape k.
    for (size_t k = 1; k <= 9; ++k) {
        EXPECT_EQ(after.shapes[k].first, before.shapes[k].first) << k;
        EXPECT_TRUE(after.visible[k]) << k;
        if (k >= 2) {
            EXPECT_EQ(after.shapes[k].second, before.shapes[k].second) << k;
        }
    }
    // The only redraws allowed are the tail's old square, the new head square and the old head's
    // square, which changes colour.
    ExpectOnlyRedrawn(g.window.invalidated,
                      {SegmentFigure(20, 180), SegmentFigure(220, 180), SegmentFigure(200, 180)});
}

// The tail at 6,1 is at left 0, top 100; the new head at 5,2 is at left 20, top 80. A redraw
// anywhere between them, such as at left 20, top 100, would show the shape part way.
TEST(WormDrawing, TailShapeNeverShowsHalfWayToTheHead) {
    // The tail (6, 1) and the head's next cell (5, 2) differ in row and column.
    Game g;
    PutFood(g, 15, 25);
    LayWorm(g, {{5, 3}, {5, 4}, {5, 5}, {5, 6}, {6, 6}, {6, 5}, {6, 4}, {6, 3}, {6, 2}, {6, 1}},
            Left);
    const Box tail = g.form.Shape1(10).figure();
    const Box neck = g.form.Shape1(1).figure();
    g.window.invalidated.clear();
    g.tick();
    ASSERT_EQ(g.head(), (Cell{5, 2}));
    ExpectOnlyRedrawn(g.window.invalidated, {tail, neck, SegmentFigure(20, 80)});
}

TEST(WormDrawing, GrowthShowsOneNewShapeOnTheHeadCellAndLeavesTheRestStill) {
    Game g;
    g.tick();
    g.putFoodAhead();
    const WormTable& seg = g.m().Segments;
    // Shape numbers, not segment indices; after the tick the old tail's shape is the head.
    const int oldHead = seg(0, 1), oldTail = seg(0, 10);
    const WormPicture before = Picture(g.form);
    const Box oldFood = g.form.Shape2.figure();
    const Box tailFigure = g.form.Shape1(oldTail).figure();
    const Box headFigure = g.form.Shape1(oldHead).figure();
    g.window.invalidated.clear();

    g.tick();

    ASSERT_EQ(seg.n(), 11);
    ASSERT_EQ(seg(0, 11), 11);
    // Shape 11 is the new tail column, drawn on the eaten cell underneath the head, in body
    // colour.
    const Shape& grown = g.form.Shape1(11);
    const Shape& head = g.form.Shape1(oldTail);
    EXPECT_EQ(grown.left(), head.left());
    EXPECT_EQ(grown.top(), head.top());
    EXPECT_EQ(grown.width(), 20);
    EXPECT_EQ(grown.height(), 49);
    EXPECT_EQ(grown.fillColour(), BodyColour);
    EXPECT_TRUE(grown.visible());
    EXPECT_EQ(head.fillColour(), HeadColour);

    const WormPicture after = Picture(g.form);
    for (int k = 1; k <= 10; ++k) {
        if (k == oldTail) continue;
        const size_t at = static_cast<size_t>(k);
        EXPECT_EQ(after.shapes[at].first, before.shapes[at].first) << k;
        EXPECT_TRUE(after.visible[at]) << k;
        if (k != oldHead) {
            EXPECT_EQ(after.shapes[at].second, before.shapes[at].second) << k;
        }
    }
    // Nothing on the screen but the moving head, the recoloured neck and the food.
    ExpectOnlyRedrawn(g.window.invalidated,
                      {tailFigure, headFigure, head.figure(), oldFood, g.form.Shape2.figure()});
    EXPECT_EQ(CheckInvariants(g.form), "");
}

TEST(WormDrawing, TemplateKeepsItsColourAndStaysHidden) {
    Game g;
    const Box box = g.form.Shape1(0).box();
    auto expectTemplate = [&](const char* when) {
        const Shape& t = g.form.Shape1(0);
        EXPECT_EQ(t.fillColour(), BodyColour) << when;
        EXPECT_FALSE(t.visible()) << when;
        EXPECT_EQ(t.box(), box) << when;
    };
    expectTemplate("after start-up");
    g.tick();
    expectTemplate("after a tick");
    PlayUntil(g, {.bonus = 2});
    expectTemplate("after growth");
    PlayUntil(g, {.bonus = 10});
    expectTemplate("after a level change");
    // The template keeps one fixed box, which lies on no segment cell.
    EXPECT_EQ(box, (Box{16, 48, 57, 49}));
}

// After a tick every shape already stands on its cell, so a full drawing pass must change nothing
// and redraw nothing.
TEST(WormDrawing, FullPassLeavesShapesOnTheirCellsAlone) {
    Game g;
    g.tick();
    const WormPicture before = Picture(g.form);
    g.window.invalidated.clear();
    g.form.Draw_Worm1();
    EXPECT_EQ(Picture(g.form), before);
    EXPECT_TRUE(g.window.invalidated.empty());
}

}  // namespace
}  // namespace worm::testing
