#pragma once

#include <cstdint>

#include "Random.h"

namespace worm {

// splitmix64. A reseed folds the reading into the running state instead of
// replacing it, so two reseeds within one clock tick still draw differently.
class MixingRandom final : public Random {
public:
    explicit MixingRandom(uint64_t seed = 0x5DEECE66DULL) : state_(seed) {}
    void reseed(double clockSeconds) override;
    double next() override;

private:
    uint64_t step();
    uint64_t state_;
};

}  // namespace worm
