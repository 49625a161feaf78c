#pragma once

namespace worm {

// 15 twips to the pixel on the reference display.
constexpr int TwipsPerPixel = 15;

// The nearest whole pixel. A whole number of twips never lies halfway between
// two pixels (15 is odd), so no tie rule is needed: integer arithmetic is exact.
constexpr int PixelsFromTwips(int twips) {
    constexpr int Half = TwipsPerPixel / 2;
    const int whole = twips / TwipsPerPixel;
    const int rest = twips % TwipsPerPixel;
    return rest > Half ? whole + 1 : rest < -Half ? whole - 1 : whole;
}

}  // namespace worm
