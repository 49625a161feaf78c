#pragma once

#include <variant>
#include <vector>

#include "Controls.h"
#include "Shape.h"
#include "ShapeArray.h"

namespace worm {

// The raised copy of a shape array, drawn as a layer of its own.
struct RaisedOf {
    const ShapeArray* array;
};

// Everything the window shows and runs, owned by the form.
struct Scene {
    using Layer = std::variant<const Shape*, const ShapeArray*, RaisedOf>;
    std::vector<Layer> layers;  // drawn bottom first
    const PushButton* button = nullptr;
    const TextBox* textBox = nullptr;
    const Timer* timer = nullptr;
};

}  // namespace worm
