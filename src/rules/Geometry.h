#pragma once

#include <cstdint>
#include <optional>

#include "Cell.h"
#include "Module1.h"
#include "Numbers.h"

namespace worm {

// Where things stand in the client area, in pixels.

// The field's frame starts this far down, just above the first row of walls.
constexpr int16_t FrameTop = 12;
// Walls stand this far below their grid row.
constexpr int16_t WallOffset = 14;
// Segments and food keep the box height they were designed with; their square
// figure, as wide as a cell, sits centred in it (14.5 px down at cell size 20).
constexpr int16_t FigureBoxHeight = 49;

// The box corner of a segment or the food in worm row `row` and column `col`
// (both from 1).
inline int16_t ShapeTop(const Module1& m, int row) { return Int16((row - 1) * m.CellSize); }
inline int16_t ShapeLeft(const Module1& m, int col) { return Int16((col - 1) * m.CellSize); }

// The box corner of the wall on grid cell (r, c) (from 0).
inline int16_t WallTop(const Module1& m, int r) { return Int16(r * m.CellSize + WallOffset); }
inline int16_t WallLeft(const Module1& m, int c) { return Int16(c * m.CellSize); }

// Where a wall starts its fly-in, for a draw u from [0, 1): anywhere over
// the field, not snapped to pixels.
inline double WallStartTop(const Module1& m, double u) {
    return Int16(m.FieldRows * m.CellSize) * u + WallOffset;
}
inline double WallStartLeft(const Module1& m, double u) { return m.FieldCols * m.CellSize * u; }

// The editor maps the pointer with the client area's current size, not the
// cell size: cells start 9 px in, and the rows share the height less 60 px,
// the columns the width less 10 px.
constexpr double EditorOrigin = 9;
constexpr double EditorHeightMargin = 60;
constexpr double EditorWidthMargin = 10;

// The wall-grid cell (from 0) under the pointer at (x, Y) in a client area of
// the given size; none left of or above the first cell, or past the grid's
// spare row and column.
std::optional<Cell> EditorCell(const Module1& m, float x, float Y, double clientWidth,
                               double clientHeight);

}  // namespace worm
