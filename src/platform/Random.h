#pragma once

namespace worm {

// What the game asks of a random generator: draws, and a reseed from the
// clock before some of them. MixingRandom.h is the one the program uses.
class Random {
public:
    virtual ~Random() = default;
    // Mixes a clock reading into the generator's state.
    virtual void reseed(double clockSeconds) = 0;
    // Uniform in [0, 1).
    virtual double next() = 0;
};

}  // namespace worm
