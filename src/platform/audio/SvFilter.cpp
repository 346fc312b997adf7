/*
 * Runs a two-pole filter: set() turns cutoff and Q into coefficients and leaves the state in ic1_
 * and ic2_ alone, so process() carries on from it while the cutoff moves.
 */
#include "platform/audio/SvFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Synth.h"

namespace hx::synth {

void SvFilter::set(double cutoffHz, double q) {
    // Kept below half the sample rate, where tan() would shoot to infinity.
    const double fc = std::clamp(cutoffHz, 10.0, kRate * 0.45);
    const double g = std::tan(kPi * fc / kRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

SvFilter::Out SvFilter::process(float in) {
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k_ * v1 - v2)};
}

} // namespace hx::synth
