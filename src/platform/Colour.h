/*
 * Packs and unpacks colours with red in the low byte, green in the next byte and blue in the
 * third.
 */
#pragma once

#include <cstdint>

namespace worm {

// Colours are 0x00BBGGRR.
constexpr uint32_t Rgb(int red, int green, int blue) {
    // Rgb(255, 128, 0) gives 0x000080FF.
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue) << 16;
}
constexpr int RedOf(uint32_t colour) { return static_cast<int>(colour & 0xFF); }
constexpr int GreenOf(uint32_t colour) { return static_cast<int>(colour >> 8 & 0xFF); }
constexpr int BlueOf(uint32_t colour) { return static_cast<int>(colour >> 16 & 0xFF); }

}  // namespace worm
