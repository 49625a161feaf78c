#pragma once

#include "rules/Geometry.h"

namespace worm {

// A pointer position in grid cell (r, c), a fraction `across` of the cell's
// width and `down` of its height from its top left corner: by default its
// middle, where a click toggles it. The inverse of EditorCell, which the game
// needs only one way.
struct Point {
    double x = 0;
    double y = 0;
};

inline Point EditorPoint(const Module1& m, int r, int c, double clientWidth, double clientHeight,
                         double across = 0.5, double down = 0.5) {
    return {EditorOrigin + (c + across) * (clientWidth - EditorWidthMargin) / m.FieldCols,
            EditorOrigin + (r + down) * (clientHeight - EditorHeightMargin) / m.FieldRows};
}

}  // namespace worm
