#include "Geometry.h"

namespace worm {

std::optional<Cell> EditorCell(const Module1& m, float x, float Y, double clientWidth,
                               double clientHeight) {
    const int16_t row =
        FloorToInt16((Y - EditorOrigin) * m.FieldRows / (clientHeight - EditorHeightMargin));
    const int16_t column =
        FloorToInt16((x - EditorOrigin) * m.FieldCols / (clientWidth - EditorWidthMargin));
    if (column < 0 || row < 0) return std::nullopt;
    // Below or right of the spare row and column there is no cell.
    if (!m.Field.contains(row, column)) return std::nullopt;
    return Cell{row, column};
}

}  // namespace worm
