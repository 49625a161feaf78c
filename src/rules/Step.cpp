/*
 * Movement and collision rules over the shared game state: NextHeadCell joins AppliedDirection and
 * NextCell, Collides and IsFree test a cell against walls and OnWorm, and WormStartCells runs the
 * level start on a scratch state.
 */
#include "Step.h"

namespace worm {

int16_t AppliedDirection(int16_t requested, int16_t last) {
    // With last Right, a Left request keeps Right; any other request, or a last of 0, passes
    // through unchanged.
    return last != 0 && requested == Opposite(last) ? last : requested;
}

Cell NextCell(const Module1& m, Cell from, int direction) {
    auto [row, col] = from;
    switch (direction) {
        case Left:
            col = col - 1 < 1 ? m.FieldCols : col - 1;
            break;
        case Up:
            row = row - 1 < 1 ? m.FieldRows : row - 1;
            break;
        case Right:
            col = col + 1 > m.FieldCols ? 1 : col + 1;
            break;
        case Down:
            row = row + 1 > m.FieldRows ? 1 : row + 1;
            break;
        default:
            break;
    }
    return {row, col};
}

Cell NextHeadCell(const Module1& m) {
    return NextCell(m, SegmentCell(m.Segments, 1), AppliedDirection(m.Direction, m.LastDirection));
}

bool OnWorm(const WormTable& seg, Cell cell, int first) {
    for (int i = first; i <= seg.n(); ++i)
        if (SegmentCell(seg, i) == cell) return true;
    return false;
}

bool Collides(const Module1& m, Cell head) {
    // Worm cells count from 1 and the wall grid from 0, hence the minus one; starting OnWorm at 2
    // skips the head's own column.
    return m.Field(head.row - 1, head.col - 1) != 0 || OnWorm(m.Segments, head, 2);
}

bool IsFree(const Module1& m, Cell cell) {
    return !OnWorm(m.Segments, cell) && m.Field(cell.row - 1, cell.col - 1) == 0;
}

WormStart WormStartCells(int16_t rows, int16_t cols) {
    Module1 m;
    m.FieldRows = rows;
    m.FieldCols = cols;
    m.PlaceWormAtStart();
    WormStart start;
    for (int i = 1; i <= m.Segments.n(); ++i) start.body.push_back(SegmentCell(m.Segments, i));
    start.ahead = NextHeadCell(m);
    return start;
}

}  // namespace worm
