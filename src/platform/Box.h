#pragma once

namespace worm {

// A box in client-area pixels: real numbers, origin top left, y downwards.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Box&) const = default;
};

}  // namespace worm
