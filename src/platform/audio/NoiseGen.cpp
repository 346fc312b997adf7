#include "platform/audio/NoiseGen.h"

namespace hx::synth {

std::uint32_t NoiseGen::next() {
    // xorshift32: fast and plenty random for noise.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float NoiseGen::white() {
    return static_cast<float>(next() >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float NoiseGen::uniform(float lo, float hi) {
    return lo + (hi - lo) * (white() * 0.5f + 0.5f);
}

} // namespace hx::synth
