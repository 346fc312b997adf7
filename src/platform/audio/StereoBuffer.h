#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hx::synth {

// A float stereo scratch track that voices are mixed into before the result becomes an AudioClip.
// In a looping track (`wrap`), whatever runs past the end comes back in at the start, so the loop
// point is seamless.
class StereoBuffer {
public:
    explicit StereoBuffer(double seconds, bool wrap = false);

    int frames() const { return static_cast<int>(left_.size()); }
    double seconds() const;
    bool wraps() const { return wrap_; }

    // Mixes a mono voice in at time `at` (seconds), with a gain and a pan (-1 left .. 1 right,
    // equal power).
    void add(const std::vector<float>& mono, double at, float gain, float pan = 0);
    // The same with a pan that moves from panFrom to panTo over the voice.
    void addPanned(const std::vector<float>& mono, double at, float gain, float panFrom, float panTo);
    // Adds another track of the same length, scaled.
    void mix(const StereoBuffer& other, float gain);
    // A ping-pong echo: repeats every `delay` seconds, each `feedback` times the last, alternating
    // sides, mixed in at `mix`.
    void echo(double delay, float feedback, float mix);
    // Gentle soft clipping (tanh) after scaling the peak to 1: lifts the body of spiky sounds
    // (claps, crackles) so they are not lost next to smoother ones of the same peak.
    void saturate(float drive);
    // Scales to the given peak (in dBFS), fades both ends over `fade` seconds (no fade when 0) and
    // converts to 16-bit PCM.
    AudioClip toClip(std::string name, double peakDb = -3.0, double fade = 0.004) const;

    float& left(int i) { return left_[static_cast<std::size_t>(i)]; }
    float& right(int i) { return right_[static_cast<std::size_t>(i)]; }

private:
    int place(long long i) const; // index into the track, or -1 if outside (non-wrapping)

    std::vector<float> left_;
    std::vector<float> right_;
    bool wrap_;
};

} // namespace hx::synth
