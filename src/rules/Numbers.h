#pragma once

// The game's number rules: 16-bit integers, rounding half to even, flooring
// only where asked. Results that would not fit in 16 bits stop at the nearest
// limit (and NaN reads as the lowest), so no conversion is ever undefined.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace worm {

constexpr int16_t Int16Max = std::numeric_limits<int16_t>::max();
constexpr int16_t Int16Min = std::numeric_limits<int16_t>::min();

inline int16_t ClampToInt16(double v) {
    if (!(v >= Int16Min)) return Int16Min;
    if (v > Int16Max) return Int16Max;
    return static_cast<int16_t>(v);
}

// Nearest integer, a tie going to the even one: nearbyint in the default
// rounding mode, which nothing in the program changes.
inline double RoundHalfToEven(double v) { return std::nearbyint(v); }

inline int16_t RoundToInt16(double v) { return ClampToInt16(RoundHalfToEven(v)); }

inline int16_t FloorToInt16(double v) { return ClampToInt16(std::floor(v)); }

// A product or sum of 16-bit values stored back in 16 bits.
inline int16_t Int16(long v) { return ClampToInt16(static_cast<double>(v)); }

inline int32_t HalveInterval(int32_t ms) { return static_cast<int32_t>(RoundHalfToEven(ms / 2.0)); }

// A number with a sign position in front: a blank when not negative.
inline std::string WithSignPosition(int v) {
    // Appended rather than "a" + b: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    std::string text = v < 0 ? "" : " ";
    text += std::to_string(v);
    return text;
}

}  // namespace worm
