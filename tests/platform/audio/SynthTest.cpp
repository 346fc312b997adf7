/*
 * Checks the sound-building pieces by measuring what they produce: note pitches, rendered tones,
 * envelopes, the low-pass filter and the stereo buffer. Tones are rendered to mono samples, added
 * to a StereoBuffer and turned into a clip, which the probe functions then measure. Filter,
 * envelope and echo are tested directly on their numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ClipProbe.h"
#include "platform/audio/StereoBuffer.h"
#include "platform/audio/SvFilter.h"
#include "platform/audio/Synth.h"

namespace hx::synth {
namespace {

// Twelve notes make an octave, which doubles the frequency: note 60 is nine below 69, so 440 ×
// 2^(-9/12) = 261.6256 Hz.
TEST(Synth, NoteTableFollowsEqualTemperament) {
    struct Case {
        double midi;
        double hz;
    };
    for (const Case c : {Case{69, 440}, Case{81, 880}, Case{57, 220}, Case{60, 261.6256}, Case{72, 523.2511}})
        EXPECT_NEAR(noteHz(c.midi), c.hz, 0.01) << c.midi;
}

TEST(Synth, ToneHasThePitchAskedFor) {
    for (double hz : {220.0, 440.0, 1000.0}) {
        Tone t;
        t.hz = hz;
        t.held = 0.5;
        t.env = {.attack = 0.001, .decay = 0.001, .sustain = 1.f, .release = 0.001};
        StereoBuffer b(0.6);
        b.add(render(t), 0, 1);
        // The window lies inside the held 0.5 s, clear of attack and release. At 220 Hz it spans
        // about 176 sign changes, so one miscounted crossing shifts the result by 1.25 Hz, well
        // within 2%.
        EXPECT_NEAR(probe::zeroCrossingHz(b.toClip("t"), 0.05, 0.45), hz, hz * 0.02);
    }
}

TEST(Synth, GlideEndsAtItsTargetPitch) {
    Tone t;
    t.hz = 300;
    t.endHz = 900;
    t.glide = 0.1;
    t.held = 0.6;
    StereoBuffer b(0.7);
    b.add(render(t), 0, 1);
    const AudioClip c = b.toClip("g");
    // Measuring starts at 0.2 s, after the 0.1 s glide is over, so only the target pitch is
    // counted.
    EXPECT_NEAR(probe::zeroCrossingHz(c, 0.2, 0.5), 900, 20);
}

// With a hold of 1 s, 0.05 s is halfway up the attack, 0.1 s its top and 0.5 s the sustain level.
// The release then runs from 1 s to 1.2 s.
TEST(Synth, EnvelopeShape) {
    const Adsr env{.attack = 0.1, .decay = 0.1, .sustain = 0.5f, .release = 0.2};
    EXPECT_FLOAT_EQ(adsr(0, 1, env), 0);
    EXPECT_NEAR(adsr(0.05, 1, env), 0.5, 1e-6);
    EXPECT_NEAR(adsr(0.1, 1, env), 1.0, 1e-6);
    EXPECT_NEAR(adsr(0.5, 1, env), 0.5, 1e-6);
    EXPECT_LT(adsr(1.1, 1, env), 0.5);
    EXPECT_NEAR(adsr(1.2, 1, env), 0, 1e-6);
    EXPECT_FLOAT_EQ(adsr(1.3, 1, env), 0);
    EXPECT_FLOAT_EQ(adsr(-1, 1, env), 0);
    // Released during the attack: falls from where it was, never jumps up.
    EXPECT_LE(adsr(0.051, 0.05, env), adsr(0.05, 0.05, env));
}

TEST(Synth, LowPassKeepsLowsAndCutsHighs) {
    auto gainAt = [](double hz) {
        SvFilter f(500, 0.7);
        double in = 0, out = 0;
        for (int i = 0; i < 44100 / 4; ++i) {
            const float x = std::sin(2 * kPi * hz * i / kRate);
            const float y = f.low(x);
            // Skips about 45 ms so the filter's start-up does not count in the ratio of output to
            // input level.
            if (i > 2000) {
                in += x * x;
                out += y * y;
            }
        }
        return std::sqrt(out / in);
    };
    EXPECT_NEAR(gainAt(100), 1.0, 0.05);
    EXPECT_LT(gainAt(5000), 0.02);
}

// A voice from 95 ms to 105 ms in a 100 ms track lands partly at frame 0 when looping. Without
// looping that part is dropped.
TEST(StereoBuffer, LoopingTrackWrapsWhatRunsPastTheEnd) {
    StereoBuffer loop(0.1, true);
    const std::vector<float> voice(441, 1.f); // 10 ms
    loop.add(voice, 0.095, 1, -1);            // the last 5 ms spill over
    EXPECT_GT(loop.left(0), 0.5f);
    EXPECT_GT(loop.left(loop.frames() - 1), 0.5f);
    EXPECT_NEAR(loop.right(0), 0, 1e-6); // panned hard left

    StereoBuffer once(0.1, false);
    once.add(voice, 0.095, 1, 1);
    EXPECT_FLOAT_EQ(once.right(0), 0);
    EXPECT_GT(once.right(once.frames() - 1), 0.5f);
}

TEST(StereoBuffer, EchoRepeatsOnAlternateSides) {
    StereoBuffer b(0.5);
    b.left(0) = 1;
    b.echo(0.1, 0.5f, 0.5f);
    const int d = frameCount(0.1);
    EXPECT_FLOAT_EQ(b.right(d), 0.5f);
    EXPECT_FLOAT_EQ(b.left(2 * d), 0.25f);
    EXPECT_FLOAT_EQ(b.left(d), 0);
}

TEST(StereoBuffer, ClipIsNormalizedToThePeakAskedForAndFaded) {
    StereoBuffer b(0.2);
    for (int i = 0; i < b.frames(); ++i) b.left(i) = b.right(i) = 7.0f * std::sin(2 * kPi * 300 * i / kRate);
    b.left(100) = std::nanf(""); // a broken sample becomes silence, not noise
    const AudioClip c = b.toClip("n", -6.0, 0.005);
    // -6 dB is a factor of 10^(-6/20) = 0.501, whatever the input level; here it was 7 times full
    // scale.
    EXPECT_NEAR(probe::peak(c), 32767 * 0.501, 40);
    EXPECT_EQ(c.samples[0], 0);
    EXPECT_EQ(c.samples[c.samples.size() - 1], 0);
    // Samples are interleaved, so index 200 is the left side of frame 100, the broken one.
    EXPECT_EQ(c.samples[200], 0);
    EXPECT_EQ(c.name, "n");
    EXPECT_EQ(StereoBuffer(0.1).toClip("silent").samples, std::vector<std::int16_t>(2 * frameCount(0.1), 0));
}

} // namespace
} // namespace hx::synth
