#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/Form1.h"
#include "support/Game.h"

namespace worm::testing {

// Everything a handler could change, for "this changed nothing" checks.
struct Snapshot {
    std::vector<int> numbers;
    std::vector<double> shapes;
    std::string caption;
    size_t messages = 0;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const Form1& form, const std::string& caption, size_t messages);
Snapshot Take(const Game& g);

}  // namespace worm::testing
