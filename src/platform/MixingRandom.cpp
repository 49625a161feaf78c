#include "MixingRandom.h"

#include <cstring>

namespace worm {

uint64_t MixingRandom::step() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void MixingRandom::reseed(double clockSeconds) {
    // The reading's bits, not its value: readings a tick apart differ in the
    // low bits alone. memcpy rather than std::bit_cast, which Emscripten
    // 3.1's libc++ lacks.
    static_assert(sizeof(double) == sizeof(uint64_t));
    uint64_t bits = 0;
    std::memcpy(&bits, &clockSeconds, sizeof bits);
    state_ ^= bits;
    state_ = step();
}

double MixingRandom::next() { return static_cast<double>(step() >> 11) * 0x1.0p-53; }

}  // namespace worm
