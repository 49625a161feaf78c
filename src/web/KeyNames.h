#pragma once

#include <cstdint>
#include <string_view>

namespace worm {

// The game's code for a browser's key-down: `key` and `code` as the
// KeyboardEvent names them, `legacyCode` its keyCode (0 where unknown).
int16_t GameKeyCode(std::string_view key, std::string_view code, int legacyCode);

}  // namespace worm
