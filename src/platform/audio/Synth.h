#pragma once
#include <cstdint>
#include <vector>

// Small building blocks for the clips the game makes by code: oscillators, envelopes, one-note voices.
namespace hx::synth {

inline constexpr double kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractions bend between notes.
double noteHz(double midi);
int frameCount(double seconds);

enum class Wave { Sine, Triangle, SoftSquare, SoftSaw };

// One period of a wave at `phase` (in cycles; any real value), in -1..1. The square and saw are
// band-limited by construction (a few odd/all harmonics), so they never alias or sound harsh.
float wave(Wave kind, double phase);
float sine(double phase);

struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    float sustain = 0.7f;
    double release = 0.05;
};

// Envelope level at time t of a note held for `held` seconds, then released.
float adsr(double t, double held, const Adsr& env);
// Linear rise over `attack`, then exponential fall with time constant `tau`.
float pluck(double t, double attack, double tau);

// One note: a pitch that glides (exponentially) from hz to endHz over `glide` seconds, a waveform
// with optional extra harmonics, vibrato and an envelope.
struct Tone {
    double hz = 440;
    double endHz = 0;      // 0: no glide
    double glide = 0;      // 0: glide over the whole note
    double glideDelay = 0; // the glide starts this late
    double held = 0.2;     // seconds until release
    Wave kind = Wave::Sine;
    float second = 0; // level of the 2nd harmonic
    float third = 0;  // level of the 3rd harmonic
    float vibratoSemis = 0;
    float vibratoHz = 5.5f;
    double vibratoDelay = 0;
    Adsr env;
    bool usePluck = false; // pluck(attack, tau = decay) instead of the ADSR
};

double toneSeconds(const Tone& tone); // held + release
std::vector<float> render(const Tone& tone);

enum class Pass { Low, Band, High };

// Filtered white noise whose cutoff sweeps exponentially from fromHz to toHz, shaped by a pluck
// envelope (linear rise over `attack`, then decay with time constant `tau`).
struct NoiseSweep {
    double seconds = 0.2;
    double fromHz = 1000;
    double toHz = 0; // 0: no sweep
    double q = 0.7;
    Pass pass = Pass::Band;
    double attack = 0.002;
    double tau = 0.05;
    std::uint32_t seed = 1;
};

std::vector<float> render(const NoiseSweep& noise);

// A plucked note: a quick attack and an exponential decay of `tau` seconds, held `held` seconds.
Tone plucked(double hz, double held, double tau, Wave kind = Wave::Sine);

} // namespace hx::synth
