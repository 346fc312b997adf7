#pragma once

namespace hx::synth {

// A state-variable filter (trapezoidal form): stable at any cutoff, so it can be swept freely for
// whooshes and resonances. One call gives the low-, band- and high-pass outputs together.
class SvFilter {
public:
    struct Out {
        float low;
        float band;
        float high;
    };

    SvFilter(double cutoffHz = 1000, double q = 0.7) { set(cutoffHz, q); }
    void set(double cutoffHz, double q);
    Out process(float in);
    float low(float in) { return process(in).low; }
    float band(float in) { return process(in).band; }
    float high(float in) { return process(in).high; }

private:
    double k_ = 1.4;
    double a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

} // namespace hx::synth
