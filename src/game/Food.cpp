#include "game/Form1.h"
#include "rules/Geometry.h"
#include "rules/Numbers.h"
#include "rules/Step.h"

namespace worm {

namespace {

// Whether any candidate cell is free at all; asked only after a long run of
// rejections, so an ordinary placement never pays for it.
bool AnyFreeCandidate(const Module1& m) {
    for (int row = 1; row <= m.FieldRows - 1; ++row)
        for (int col = 1; col <= m.FieldCols - 1; ++col)
            if (IsFree(m, {row, col})) return true;
    return false;
}

constexpr int RejectionsBeforeCheck = 4096;

}  // namespace

void Form1::Draw_Fud1() {
    Module1& m = state;
    Shape2.setVisible(false);
    for (int rejections = 0;; ++rejections) {
        if (rejections == RejectionsBeforeCheck && !AnyFreeCandidate(m)) {
            // Walls and worm cover every cell: no food this time, and none
            // the head could ever reach.
            m.FoodRow = 0;
            m.FoodCol = 0;
            return;
        }
        Shape2.setWidth(m.CellSize);
        Randomize();
        m.FoodRow = Int16(FloorToInt16(random_.next() * (m.FieldRows - 1)) + 1);
        Shape2.setTop(ShapeTop(m, m.FoodRow));
        Randomize();
        m.FoodCol = Int16(FloorToInt16(random_.next() * (m.FieldCols - 1)) + 1);
        Shape2.setLeft(ShapeLeft(m, m.FoodCol));
        if (IsFree(m, {m.FoodRow, m.FoodCol})) break;
    }
    const double r1 = random_.next();
    const double r2 = random_.next();
    const double r3 = random_.next();
    Shape2.setFillColour(
        Rgb(RoundToInt16(r1 * 155 + 100), RoundToInt16(r2 * 255), RoundToInt16(r3 * 255)));
    Shape2.setVisible(true);
}

}  // namespace worm
