/*
 * Measures the clips that ClipLibrary generates and holds them to limits on loudness, length,
 * pitch, likeness and looping. The tests take clips by name from the shared instance, which builds
 * each one on first use and keeps it, so later tests reuse the work of earlier ones. make() gives
 * a fresh clip instead, and the thread test uses a library of its own. Samples are interleaved,
 * left at 2 * f and right at 2 * f + 1. A new clip name comes under the general checks by itself,
 * because they walk names().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ClipProbe.h"
#include "platform/audio/ClipLibrary.h"

namespace hx {
namespace {

constexpr int kFullScale = 32767;

// True only for a prefix match: rfind() with position 0 tries no later start. Plain "music" does
// not match, as it lacks the underscore.
bool isMusic(const std::string& name) {
    return name.rfind("music_", 0) == 0;
}

TEST(ClipLibrary, EveryNamedClipIsAudibleBelowFullScaleAndQuietAtItsEnds) {
    ASSERT_FALSE(ClipLibrary::names().empty());
    for (const std::string& name : ClipLibrary::names()) {
        SCOPED_TRACE(name);
        const AudioClip* clip = ClipLibrary::instance().find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        ASSERT_GT(clip->frames(), 0u);
        EXPECT_EQ(clip->samples.size() % 2, 0u);
        // The peak must lie between about 8192 and 24575, which leaves headroom for sounds that
        // play together.
        const int peak = probe::peak(*clip);
        EXPECT_LT(peak, kFullScale * 0.75) << "too loud";
        EXPECT_GT(peak, kFullScale * 0.25) << "too quiet after normalizing";
        // A lone spike normalized to the peak would leave the rest of the sound too faint to hear.
        EXPECT_GT(probe::rms(*clip), kFullScale * 0.04) << "its body is too faint";
        // An offset wastes headroom and thumps where the sound starts and stops.
        for (int ch = 0; ch < 2; ++ch) EXPECT_LT(std::abs(probe::mean(*clip, ch)), kFullScale * 0.004) << "DC offset";
        // Effects fade in and out; the music loops are quiet where the end runs into the start.
        const int edgeLimit = isMusic(name) ? kFullScale / 20 : kFullScale / 100;
        // The limit is 1638 for music and 327 for effects. Music may be louder here because its
        // end runs on into its start, while an effect begins and ends in silence.
        EXPECT_LE(probe::edgePeak(*clip, 8, false), edgeLimit) << "starts with a click";
        EXPECT_LE(probe::edgePeak(*clip, 8, true), edgeLimit) << "ends with a click";
    }
}

TEST(ClipLibrary, MakesTheClipsTheGamePlaysByName) {
    const char* wanted[] = {
        "click",      "swish0",     "swish1",      "bug",          "bugDissapier",   "pops",          "hit",
        "kreakWheel", "spark",      "winSound",    "aplauds",      "gameOver",       "alert",         "OutOfMoves",
        "black_hole", "coins",      "burst",       "burst0",       "burst1",         "burst2",        "perfect",
        "music_map",  "music_game", "music_start", "praise_great", "praise_amazing", "praise_perfect"};
    for (const char* name : wanted) EXPECT_TRUE(ClipLibrary::knows(name)) << name;
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(ClipLibrary::knows("combo" + std::to_string(i))) << i;
    const auto& names = ClipLibrary::names();
    // A set drops repeats, so the sizes agree only when no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "duplicate names";
}

TEST(ClipLibrary, UnknownNamesGiveNothing) {
    // Mostly near misses: one past the last number, a wrong case, a bare prefix, a trailing space.
    // Lookup must match the whole name exactly.
    for (const char* name : {"", "combo10", "Click", "swish2", "music", "burst3", "click "}) {
        EXPECT_EQ(ClipLibrary::instance().find(name), nullptr) << '"' << name << '"';
        EXPECT_FALSE(ClipLibrary::make(name).has_value()) << '"' << name << '"';
    }
}

TEST(ClipLibrary, BuildsOnceAndHandsOutTheSameClip) {
    const AudioClip* first = ClipLibrary::instance().find("pops");
    const AudioClip* again = ClipLibrary::instance().find("pops");
    ASSERT_NE(first, nullptr);
    // Compares addresses, not contents: the second call must return the stored clip rather than an
    // equal copy.
    EXPECT_EQ(first, again);
}

TEST(ClipLibrary, ThreadsAskingTogetherGetTheSameClip) {
    // The device's helper makes clips while the game asks for them; a fresh library, so they are
    // really made side by side.
    const std::vector<std::string> names = {"burst", "click", "combo4", "pops", "hit", "swish0", "coins"};
    ClipLibrary library;
    // One list per thread, so the threads share nothing but the library and the constant names.
    // The lists are read only after every join().
    std::vector<const AudioClip*> seen[3];
    std::vector<std::thread> threads;
    for (auto& list : seen)
        threads.emplace_back([&list, &names, &library] {
            for (const std::string& name : names) list.push_back(library.find(name));
        });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_NE(seen[0][i], nullptr) << names[i];
        // Threads that build the same clip at once must still end up with one stored result. If a
        // late finisher replaced it, pointers already handed out would differ or dangle.
        EXPECT_EQ(seen[0][i], seen[1][i]) << names[i];
        EXPECT_EQ(seen[0][i], seen[2][i]) << names[i];
        EXPECT_EQ(seen[0][i]->name, names[i]);
        EXPECT_EQ(library.find(names[i]), seen[0][i]) << "kept for later";
        EXPECT_NE(seen[0][i], ClipLibrary::instance().find(names[i])) << "apart from the game's own";
    }
}

TEST(ClipLibrary, GenerationIsRepeatable) {
    for (const char* name : {"aplauds", "kreakWheel", "spark", "music_game"}) {
        const auto fresh = ClipLibrary::make(name);
        const AudioClip* cached = ClipLibrary::instance().find(name);
        ASSERT_TRUE(fresh && cached) << name;
        // Every sample must agree, so any noise in a clip has to start from the same fixed state
        // each time it is made.
        EXPECT_EQ(fresh->samples, cached->samples) << name;
    }
}

TEST(ClipLibrary, ComboClipsRiseInPitch) {
    double previous = 0;
    for (int i = 0; i < 10; ++i) {
        const AudioClip* clip = ClipLibrary::instance().find("combo" + std::to_string(i));
        ASSERT_NE(clip, nullptr);
        // The held main note, after the short lead-in.
        const double hz = probe::zeroCrossingHz(*clip, 0.1, 0.4);
        // The 4 % margin is less than a semitone, which is about 5.9 %, so a semitone step passes
        // while measuring error does not count as a rise. The first clip only has to exceed 0.
        EXPECT_GT(hz, previous * 1.04) << "combo" << i << " is not higher than the one before";
        previous = hz;
    }
}

TEST(ClipLibrary, ComboClipsGetBrighter) {
    // Brightness: share of energy in the sample-to-sample differences (a crude high-pass).
    auto brightness = [](const AudioClip& c) {
        // Dividing by the total energy takes loudness out of the result. For a pure tone the ratio
        // grows roughly with the square of the frequency: about 0.004 at 441 Hz and 0.016 at 882
        // Hz. The loop starts at frame 1 because each step needs the frame before it.
        double all = 0, diff = 0;
        for (std::size_t f = 1; f < c.frames(); ++f) {
            const double s = c.samples[2 * f], d = s - c.samples[2 * (f - 1)];
            all += s * s;
            diff += d * d;
        }
        return diff / all;
    };
    const AudioClip* low = ClipLibrary::instance().find("combo0");
    const AudioClip* high = ClipLibrary::instance().find("combo9");
    ASSERT_TRUE(low && high);
    EXPECT_GT(brightness(*high), brightness(*low) * 2);
}

TEST(ClipLibrary, NoTwoClipsSoundAlike) {
    // Two names for one waveform would make two events the player cannot tell apart. Compared sample
    // by sample (left channel), clips of different lengths over their common start.
    const auto& names = ClipLibrary::names();
    // Starting b after a visits each pair once and never compares a clip with itself.
    for (std::size_t a = 0; a < names.size(); ++a)
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            const AudioClip& x = *ClipLibrary::instance().find(names[a]);
            const AudioClip& y = *ClipLibrary::instance().find(names[b]);
            const std::size_t n = std::min(x.frames(), y.frames());
            double xy = 0, xx = 0, yy = 0;
            for (std::size_t f = 0; f < n; ++f) {
                const double p = x.samples[2 * f], q = y.samples[2 * f];
                xy += p * q;
                xx += p * p;
                yy += q * q;
            }
            // Normalized correlation: 1 for the same waveform at any volume, near 0 for unrelated
            // ones. If y is x at half volume, xy is 0.5 xx and yy is 0.25 xx, so the result is 0.5
            // / 0.5 = 1. A clip that is silent over the common part gives 0 instead of a division
            // by zero.
            const double likeness = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
            EXPECT_LT(likeness, 0.8) << names[a] << " and " << names[b];
        }
}

TEST(ClipLibrary, CloseWhooshIsSofterThanOpenWhoosh) {
    const AudioClip* open = ClipLibrary::instance().find("swish0");
    const AudioClip* close = ClipLibrary::instance().find("swish1");
    ASSERT_TRUE(open && close);
    // Both measures are needed: the level over the whole clip and the loudest moment have to drop.
    EXPECT_LT(probe::rms(*close), probe::rms(*open) * 0.8);
    EXPECT_LT(probe::peak(*close), probe::peak(*open));
}

TEST(ClipLibrary, EffectsAreShortAndMusicLoopsAreLong) {
    for (const std::string& name : ClipLibrary::names()) {
        const AudioClip* clip = ClipLibrary::instance().find(name);
        ASSERT_NE(clip, nullptr);
        if (isMusic(name)) {
            EXPECT_GE(clip->seconds(), 16.0) << name;
            EXPECT_LE(clip->seconds(), 24.0) << name;
        } else {
            EXPECT_LE(clip->seconds(), 3.0) << name;
            EXPECT_GE(clip->seconds(), 0.04) << name;
        }
    }
    const AudioClip* burst = ClipLibrary::instance().find("burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_LE(burst->seconds(), 0.25) << "a burst is heard many times in a row: keep it short";
}

// Keeps the order of names(), which the comparison in the next test depends on.
std::vector<std::string> musicLoops() {
    std::vector<std::string> out;
    for (const std::string& name : ClipLibrary::names())
        if (isMusic(name)) out.push_back(name);
    return out;
}

TEST(ClipLibrary, EverySceneHasALoop) {
    // An exact list: adding, removing or reordering a music clip in the library means changing it
    // here too.
    EXPECT_EQ(musicLoops(), (std::vector<std::string>{"music_game", "music_map", "music_start"}));
}

TEST(ClipLibrary, MusicLoopsJoinWithoutAJump) {
    for (const std::string& name : musicLoops()) {
        const AudioClip* clip = ClipLibrary::instance().find(name);
        ASSERT_NE(clip, nullptr);
        const std::size_t n = clip->frames();
        auto at = [&](std::size_t frame, int ch) { return static_cast<int>(clip->samples[2 * frame + ch]); };
        for (int ch = 0; ch < 2; ++ch) {
            // The step from the last frame to the first is like the steps next to it: the waveform
            // runs on, it does not restart.
            const int jump = std::abs(at(0, ch) - at(n - 1, ch));
            const int before = std::abs(at(n - 1, ch) - at(n - 2, ch));
            const int after = std::abs(at(1, ch) - at(0, ch));
            // Allows twice the larger neighbouring step plus 4, so that rounding does not fail a
            // join where the wave is nearly flat. With steps of 100 and 80 beside it, a jump of up
            // to 204 passes. The next check caps it at 327 however steep the wave is.
            EXPECT_LE(jump, 2 * std::max(before, after) + 4) << name << " channel " << ch;
            EXPECT_LE(jump, kFullScale / 100) << name << " channel " << ch;
        }
        // Not a trivial pass: the join is in the middle of the music, not in a silence.
        EXPECT_GT(probe::edgePeak(*clip, 64, false) + probe::edgePeak(*clip, 64, true), kFullScale / 200) << name;
    }
}

TEST(ClipLibrary, MusicLoopsAreAboutEquallyLoudAndUnderTheEffects) {
    // Decibels relative to full scale: 0 at full scale, about -6 at half of it, so all levels here
    // are negative.
    auto db = [](double rms) { return 20 * std::log10(rms / kFullScale); };
    std::vector<double> effects;
    for (const std::string& name : ClipLibrary::names())
        if (!isMusic(name)) effects.push_back(db(probe::rms(*ClipLibrary::instance().find(name))));
    std::sort(effects.begin(), effects.end());
    // The median keeps a few very loud or very faint effects from moving the limit. With an even
    // count this takes the upper of the two middle values.
    const double medianEffect = effects[effects.size() / 2];
    const double first = db(probe::rms(*ClipLibrary::instance().find("music_game")));
    for (const std::string& name : musicLoops()) {
        const double level = db(probe::rms(*ClipLibrary::instance().find(name)));
        // 1.5 dB is a factor of about 1.19 in level. Every loop is measured against music_game, so
        // the other two may lie up to 3 dB apart.
        EXPECT_NEAR(level, first, 1.5) << name << ": a change of scene should not jump in loudness";
        EXPECT_LT(level, medianEffect) << name << ": the music sits under the effects";
    }
}

TEST(ClipLibrary, MusicLoopsAreStereoAndDiffer) {
    const AudioClip* map = ClipLibrary::instance().find("music_map");
    const AudioClip* game = ClipLibrary::instance().find("music_game");
    const AudioClip* start = ClipLibrary::instance().find("music_start");
    ASSERT_TRUE(map && game && start);
    // Different lengths already prove that the three loops are not one clip under several names.
    EXPECT_NE(map->samples.size(), game->samples.size());
    EXPECT_NE(start->samples.size(), map->samples.size());
    EXPECT_NE(start->samples.size(), game->samples.size());
    long long sideEnergy = 0;
    for (std::size_t f = 0; f < map->frames(); f += 7) {
        // The difference of the channels is zero wherever the sound is the same on both sides. It
        // can reach 65535, whose square does not fit in 32 bits, hence long long. Every seventh
        // frame is enough, since a single difference makes the sum positive.
        const long long side = map->samples[2 * f] - map->samples[2 * f + 1];
        sideEnergy += side * side;
    }
    EXPECT_GT(sideEnergy, 0) << "left and right are identical: the panning is lost";
}

} // namespace
} // namespace hx
