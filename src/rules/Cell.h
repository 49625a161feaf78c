#pragma once

#include "WormTable.h"

namespace worm {

// A cell of the field. Worm and food cells count from 1 (row 1 to FieldRows,
// column 1 to FieldCols); wall-grid cells count from 0, so worm cell (r, c)
// is grid cell (r - 1, c - 1).
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

// Where column i of the worm table stands.
inline Cell SegmentCell(const WormTable& seg, int i) { return {seg(1, i), seg(2, i)}; }

}  // namespace worm
