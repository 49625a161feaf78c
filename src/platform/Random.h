#pragma once

#include <cstdint>

namespace worm {

class Random {
public:
    virtual ~Random() = default;
    // Mixes a clock reading into the generator's state.
    virtual void reseed(double clockSeconds) = 0;
    // Uniform in [0, 1).
    virtual double next() = 0;
};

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
