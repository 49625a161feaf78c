#include "MixingRandom.h"

#include <bit>

namespace worm {

uint64_t MixingRandom::step() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void MixingRandom::reseed(double clockSeconds) {
    state_ ^= std::bit_cast<uint64_t>(clockSeconds);
    state_ = step();
}

double MixingRandom::next() { return static_cast<double>(step() >> 11) * 0x1.0p-53; }

}  // namespace worm
