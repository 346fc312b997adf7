/*
 * Renders short stretches of sound through the mixer and compares the 16-bit samples with values
 * worked out from sample, volume and headroom, or with a plain reference mixer. Made-up clips of
 * constant or ramped level keep that arithmetic simple. Output is interleaved, so index 2 * f is
 * the left side of frame f and 2 * f + 1 the right. Volume changes and stops are made between
 * render calls, and each call carries on where the one before ended, so the order of calls matters
 * within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/VoiceMix.h"

namespace hx {
namespace {

// A clip whose every sample (both sides) is made by `value(frame)`.
template <class F> AudioClip clipOf(std::size_t frames, F value) {
    AudioClip c;
    c.name = "t";
    for (std::size_t f = 0; f < frames; ++f) {
        // The cast drops the fraction, and the value must lie between -32768 and 32767, as those
        // of the clips below do.
        const auto v = static_cast<std::int16_t>(value(f));
        c.samples.push_back(v);
        c.samples.push_back(v);
    }
    return c;
}

std::vector<std::int16_t> render(VoiceMix& mix, int frames) {
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames));
    mix.render(out.data(), frames);
    return out;
}

// Works in int because the magnitude of -32768 is 32768, one more than a 16-bit sample can hold.
int peakOf(const std::vector<std::int16_t>& pcm) {
    int p = 0;
    for (auto s : pcm) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// Thirteen clips started twice make 26 voices, so kMostVoices must be at least that or a start is
// refused and the test ends there.
TEST(VoiceMix, ACrowdOfLoudSoundsIsLimitedBelowFullScale) {
    // The loudest the game gets: many effects at once over the music, all from the real clips.
    const char* crowd[] = {"music_game", "combo9", "combo8", "burst", "burst0",   "burst1",    "burst2",
                           "pops",       "spark",  "hit",    "coins", "winSound", "black_hole"};
    VoiceMix mix;
    int id = 1;
    for (const char* name : crowd) {
        const AudioClip* clip = ClipLibrary::instance().find(name);
        ASSERT_NE(clip, nullptr) << name;
        ASSERT_TRUE(mix.start(*clip, id++, 1, false));
        ASSERT_TRUE(mix.start(*clip, 0, 1, false)); // and each twice
    }
    const auto out = render(mix, AudioClip::kRate);
    const int peak = peakOf(out);
    // The extra 1 leaves room for rounding; the lower bound, 16383, catches a limiter that pulls
    // the level down too far.
    EXPECT_LE(peak, std::lround(VoiceMix::kCeiling * 32767) + 1);
    EXPECT_GT(peak, 32767 / 2) << "limited, not silenced";
}

TEST(VoiceMix, ASingleSoundPassesWithItsShapeKept) {
    // An ordinary level is only scaled by the headroom; the limiter leaves it alone.
    const AudioClip* pops = ClipLibrary::instance().find("pops");
    ASSERT_NE(pops, nullptr);
    VoiceMix mix;
    ASSERT_TRUE(mix.start(*pops, 0, 1, false));
    const auto out = render(mix, static_cast<int>(pops->frames()));
    // Samples are divided by 32768 on the way in and multiplied by 32767 on the way out, hence the
    // factor just under 1.
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], pops->samples[i] * VoiceMix::kHeadroom * 32767.f / 32768.f, 1.0) << "sample " << i;
}

TEST(VoiceMix, VolumeChangesAndStopsGlideInsteadOfStepping) {
    const AudioClip level = clipOf(1000, [](std::size_t) { return 20000; });
    const int most = std::lround(20000 * VoiceMix::kHeadroom);
    const int glideFrames = std::lround(VoiceMix::kGlide * AudioClip::kRate);
    // A full glide spreads `most` over glideFrames, and the 2 covers the integer division and the
    // rounding of two neighbouring samples. A volume that stepped would show a jump of about
    // `most` instead.
    const int largestStep = most / glideFrames + 2;
    auto steps = [](const std::vector<std::int16_t>& pcm) {
        int s = 0;
        for (std::size_t i = 2; i < pcm.size(); i += 2) s = std::max(s, std::abs(pcm[i] - pcm[i - 2]));
        return s;
    };

    VoiceMix mix;
    ASSERT_TRUE(mix.start(level, 7, 1, true));
    EXPECT_NEAR(render(mix, 10)[0], most, 2) << "a new sound starts at its volume";
    mix.setVolume(7, 0);
    // The 20 frames past the glide put the last frame, read at size() - 2 for the left side, where
    // the gain has settled.
    auto out = render(mix, glideFrames + 20);
    EXPECT_LE(steps(out), largestStep);
    EXPECT_EQ(out[out.size() - 2], 0) << "silent once the glide is over";
    EXPECT_TRUE(mix.playing(7)) << "a muted loop goes on";
    mix.setVolume(7, 1);
    out = render(mix, glideFrames + 20);
    EXPECT_LE(steps(out), largestStep);
    EXPECT_NEAR(out[out.size() - 2], most, 2);

    // Stopping has two stages: the id stops counting as playing at once, while the voice stays in
    // the mix until its fade is over and is gone from voices() after this render.
    mix.stop(7);
    EXPECT_FALSE(mix.playing(7)) << "stopped at once for the game";
    out = render(mix, glideFrames + 100);
    EXPECT_LE(steps(out), largestStep) << "the sound itself fades";
    EXPECT_EQ(out[out.size() - 2], 0);
    EXPECT_EQ(mix.voices(), 0);
}

TEST(VoiceMix, AnOwnersEffectsStillSoundingFollowItsVolume) {
    // The effects switch turned off while a long effect plays silences that effect too, and only
    // the effects of that source.
    AudioClip left = clipOf(20000, [](std::size_t) { return 10000; });
    // Copied while both sides still hold 10000; clearing the odd samples of `left` first would
    // leave `right` silent after its own loop.
    AudioClip right = left;
    for (std::size_t i = 0; i < right.samples.size(); i += 2) right.samples[i] = 0; // heard on the right only
    for (std::size_t i = 1; i < left.samples.size(); i += 2) left.samples[i] = 0;
    VoiceMix mix;
    ASSERT_TRUE(mix.startOwned(left, 11, 1, 0.5f));
    ASSERT_TRUE(mix.startOwned(right, 12, 1, 1));
    auto out = render(mix, 10);
    EXPECT_NEAR(out[0], 5000 * VoiceMix::kHeadroom, 2) << "owner volume × the effect's own scale";
    mix.setOwnerVolume(11, 0);
    out = render(mix, 1000);
    EXPECT_EQ(out[out.size() - 2], 0);
    EXPECT_NEAR(out[out.size() - 1], 10000 * VoiceMix::kHeadroom, 2) << "another source is not touched";
    mix.setOwnerVolume(11, 1);
    out = render(mix, 1000);
    EXPECT_NEAR(out[out.size() - 2], 5000 * VoiceMix::kHeadroom, 2) << "back at its own scale";
    mix.setOwnerVolume(0, 0); // owner 0 is nobody
    EXPECT_NEAR(render(mix, 1000)[0], 5000 * VoiceMix::kHeadroom, 2);
}

TEST(VoiceMix, ALoopRunsRoundWithoutAGapAndAOneShotEnds) {
    const AudioClip ramp = clipOf(300, [](std::size_t f) { return static_cast<int>(f) * 50; });
    const AudioClip shot = clipOf(100, [](std::size_t) { return 1000; });
    VoiceMix mix;
    ASSERT_TRUE(mix.start(ramp, 1, 1, true));
    ASSERT_TRUE(mix.start(shot, 2, 1, false));
    const auto out = render(mix, 750);
    // The first 100 frames are skipped because the one-shot adds its 1000 there. Frame 650 is in
    // the third round, at 650 % 300 = 50, so the ramp gives 2500 before headroom.
    for (int f = 100; f < 750; ++f) ASSERT_NEAR(out[2 * f], (f % 300) * 50 * VoiceMix::kHeadroom, 1.0) << "frame " << f;
    EXPECT_TRUE(mix.playing(1));
    EXPECT_FALSE(mix.playing(2));
    EXPECT_EQ(mix.voices(), 1);
}

TEST(VoiceMix, RefusesEmptyClipsAndTooManyVoices) {
    VoiceMix mix;
    EXPECT_FALSE(mix.start(AudioClip{}, 1, 1, false));
    const AudioClip quiet = clipOf(10, [](std::size_t) { return 1; });
    // These loop and nothing is rendered, so every slot stays taken when id 5 asks for one.
    for (int i = 0; i < VoiceMix::kMostVoices; ++i) ASSERT_TRUE(mix.start(quiet, 0, 1, true));
    EXPECT_FALSE(mix.start(quiet, 5, 1, true));
    EXPECT_FALSE(mix.playing(5));
    EXPECT_FALSE(mix.playing(0)) << "one-shots are not voices one can ask about";
}

// The mix worked out one frame at a time over every voice, as a plain reference: the block-wise mix
// must give the same samples to the bit, through glides, stops, loops, clips running out mid-block
// and the limiter.
struct ReferenceMix {
    struct Voice {
        const AudioClip* clip;
        int id;
        std::size_t frame = 0;
        bool loop, stopping = false;
        float target, gain;
    };
    // Kept in starting order, which erase_if preserves: float sums depend on the order of adding,
    // and the comparison is exact.
    std::vector<Voice> voices;
    // Gain applied to both sides, 1 when idle. It lives outside render because its recovery runs
    // on from one block into the next.
    float limiter = 1;
    void render(std::int16_t* out, int frames) {
        // Gain change per frame, so going from 0 to 1 takes kGlide seconds and a smaller change
        // takes proportionally less.
        const float step = static_cast<float>(1.0 / (VoiceMix::kGlide * AudioClip::kRate));
        const float release = static_cast<float>(std::exp(-1.0 / (VoiceMix::kRelease * AudioClip::kRate)));
        for (int f = 0; f < frames; ++f) {
            float left = 0, right = 0;
            for (Voice& v : voices) {
                if (v.frame >= v.clip->frames()) continue;
                // min and max land the gain exactly on the target, so it neither overshoots nor
                // keeps moving.
                if (v.gain != v.target)
                    v.gain = v.gain < v.target ? std::min(v.target, v.gain + step) : std::max(v.target, v.gain - step);
                left += v.gain * v.clip->samples[2 * v.frame];
                right += v.gain * v.clip->samples[2 * v.frame + 1];
                // A loop goes back to frame 0 in time for the next output frame, which leaves no
                // gap. A one-shot drops to zero gain without a glide and waits for the next sweep.
                if (++v.frame >= v.clip->frames()) {
                    if (v.loop) {
                        v.frame = 0;
                    } else {
                        v.stopping = true;
                        v.gain = v.target = 0;
                    }
                }
            }
            left *= VoiceMix::kHeadroom / 32768.f;
            right *= VoiceMix::kHeadroom / 32768.f;
            // The louder side sets the limit for both, which keeps the balance between left and
            // right.
            const float level = std::max(std::fabs(left), std::fabs(right));
            // Takes effect in the same frame: a level of 2 brings the limiter to kCeiling / 2, so
            // the output sits at the ceiling.
            if (level * limiter > VoiceMix::kCeiling) limiter = VoiceMix::kCeiling / level;
            left *= limiter;
            right *= limiter;
            // The distance from 1 shrinks by the same factor each frame; from 0.5 the next value
            // is 1 - 0.5 * release.
            limiter = 1 - (1 - limiter) * release;
            out[2 * f] = static_cast<std::int16_t>(std::lround(std::clamp(left, -1.f, 1.f) * 32767.f));
            out[2 * f + 1] = static_cast<std::int16_t>(std::lround(std::clamp(right, -1.f, 1.f) * 32767.f));
            // The sweep at the last frame makes the voice count comparable after a block of any
            // length.
            if (f % 64 == 63 || f == frames - 1)
                std::erase_if(voices, [](const Voice& v) { return v.stopping && v.gain <= 0; });
        }
    }
};

TEST(VoiceMix, MixesToTheBitWhatASampleBySampleMixGives) {
    // Loud and quiet clips of odd lengths, so they run out and loop round inside a block.
    std::vector<AudioClip> clips;
    clips.reserve(8); // the voices point into it
    clips.push_back(clipOf(1000, [](std::size_t f) { return 30000 * std::sin(double(f) * 0.05); }));
    // Subtracting a double keeps the unsigned remainder from wrapping below zero: frame 1 gives
    // 7919 - 32768 = -24849.
    clips.push_back(clipOf(77, [](std::size_t f) { return (f * 7919) % 65536 - 32768.0; }));
    clips.push_back(clipOf(3001, [](std::size_t f) { return 400 * std::cos(double(f) * 0.3); }));
    clips.push_back(clipOf(5, [](std::size_t f) { return f % 2 ? 32767 : -32768; }));
    VoiceMix mix;
    ReferenceMix ref;
    // Starts the same voice in both mixers, with gain equal to target so that it does not glide
    // in.
    auto start = [&](std::size_t clip, int id, float volume, bool loop) {
        ASSERT_TRUE(mix.start(clips[clip], id, volume, loop));
        ref.voices.push_back({&clips[clip], id, 0, loop, false, volume, volume});
    };
    // An id may be shared by several voices, and all of them follow. Stopping ones are left out,
    // or their fade would turn back.
    auto volume = [&](int id, float v) {
        mix.setVolume(id, v);
        for (auto& r : ref.voices)
            if (r.id == id && !r.stopping) r.target = v;
    };
    auto stop = [&](int id) {
        mix.stop(id);
        for (auto& r : ref.voices)
            if (r.id == id) {
                r.stopping = true;
                r.target = 0;
            }
    };
    // A clip that ends exactly where a block of the mix ends, then one that ends inside a block.
    clips.push_back(clipOf(128, [](std::size_t f) { return 1000 + int(f); }));
    start(clips.size() - 1, 9, 0.5f, false);
    // The clip's last frame is f = 127, where the sweep also falls, so no voice is left after the
    // first block and the single frame that follows is silent.
    for (int frames : {128, 1}) {
        std::vector<std::int16_t> want(2 * std::size_t(frames));
        ref.render(want.data(), frames);
        ASSERT_EQ(render(mix, frames), want);
        ASSERT_EQ(mix.voices(), int(ref.voices.size()));
    }
    EXPECT_EQ(mix.voices(), 0);
    std::srand(7);
    for (int round = 0; round < 200; ++round) {
        // Values 4 and 5 change nothing when voices are sounding, so some blocks simply continue
        // glides and loops.
        const int what = std::rand() % 6;
        const int id = 1 + std::rand() % 6;
        if (what == 0 || mix.voices() == 0)
            start(std::size_t(std::rand()) % clips.size(), id, 0.1f * float(std::rand() % 11), std::rand() % 2);
        else if (what == 1)
            start(std::size_t(std::rand()) % clips.size(), 0, 1.f, false);
        else if (what == 2)
            volume(id, 0.1f * float(std::rand() % 11));
        else if (what == 3)
            stop(id);
        const int frames = 1 + std::rand() % 300; // blocks cut anywhere
        std::vector<std::int16_t> want(2 * std::size_t(frames));
        ref.render(want.data(), frames);
        ASSERT_EQ(render(mix, frames), want) << "round " << round;
        ASSERT_EQ(mix.voices(), int(ref.voices.size())) << "round " << round;
    }
}

} // namespace
} // namespace hx
