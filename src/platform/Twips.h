#pragma once

#include <cmath>

namespace worm {

// 15 twips to the pixel on the reference display; whole pixels round half to even.
constexpr int TwipsPerPixel = 15;
inline int PixelsFromTwips(int twips) {
    return static_cast<int>(std::nearbyint(twips / double(TwipsPerPixel)));
}

}  // namespace worm
