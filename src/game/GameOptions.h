#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace worm {

// What the player may ask for on the command line. The defaults are the game
// as it always was: the built-in maps, and the editor only while the first
// level flies in.
struct GameOptions {
    // The maps to play in their order, each in the built-in maps' format; none
    // means the built-in ones.
    std::vector<std::string> levels;
    // The editor stays open after start-up, the timer still, until the player
    // starts the game with Return.
    bool edit = false;
    // Where each export is printed as well, one line a map; nowhere if null.
    std::ostream* exports = nullptr;

    bool operator==(const GameOptions&) const = default;
};

}  // namespace worm
