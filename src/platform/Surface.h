#pragma once

#include "Box.h"

namespace worm {

// The window as retained content sees it: told which areas to draw again.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void invalidate(const Box& area) = 0;
    virtual void controlsChanged() = 0;
};

}  // namespace worm
