#pragma once

#include "rules/Geometry.h"

namespace worm {

// A pointer position in the middle of grid cell (r, c): where a click toggles
// it. The inverse of EditorCell, which the game needs only one way.
struct Point {
    double x = 0;
    double y = 0;
};

inline Point EditorPoint(const Module1& m, int r, int c, double clientWidth, double clientHeight) {
    return {EditorOrigin + (c + 0.5) * (clientWidth - EditorWidthMargin) / m.FieldCols,
            EditorOrigin + (r + 0.5) * (clientHeight - EditorHeightMargin) / m.FieldRows};
}

}  // namespace worm
