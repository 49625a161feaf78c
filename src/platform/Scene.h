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

// Calls visit with each shape of the scene's layers, bottom first: the order
// every window paints them in.
template <class Visit>
void ForEachShape(const Scene& scene, Visit visit) {
    for (const Scene::Layer& layer : scene.layers) {
        if (const auto* shape = std::get_if<const Shape*>(&layer)) {
            visit(**shape);
        } else if (const auto* array = std::get_if<const ShapeArray*>(&layer)) {
            (*array)->forEachCopy(visit);
        } else if (const Shape* raised = std::get<RaisedOf>(layer).array->raised()) {
            visit(*raised);
        }
    }
}

}  // namespace worm
