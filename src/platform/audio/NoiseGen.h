#pragma once
#include <cstdint>

namespace hx::synth {

// White noise and small random numbers for sound generation. Seeded, so every clip comes out the
// same on every run (and the game's own random source is left alone).
class NoiseGen {
public:
    explicit NoiseGen(std::uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}

    float white(); // uniform in -1..1
    float uniform(float lo, float hi);

private:
    std::uint32_t next();
    std::uint32_t state_;
};

} // namespace hx::synth
