/*
 * Checks the mixer that makes no sound: how long its voices live, what volume they report and
 * which plays it records. Tests move time forward by calling update(), directly or through
 * advance(), and then ask about voices by the id startVoice() returned. The last test uses the
 * default mixer, which takes its lengths from the clip library; the others get a mixer from
 * fixedMixer() with two known lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/NullMixer.h"

namespace hx {
namespace {

// Clip lengths the tests control, so lifetimes can be checked to the frame.
NullMixer fixedMixer() {
    // Static storage lets the lambda below use the map without capturing it, so the map outlives
    // this function. std::less<> lets find() take a string_view without building a string first.
    static const std::map<std::string, double, std::less<>> lengths{{"short", 0.5}, {"long", 2.0}};
    // An empty optional means the clip is unknown, which makes the mixer refuse the play.
    return NullMixer([](std::string_view name) -> std::optional<double> {
        const auto it = lengths.find(name);
        if (it == lengths.end()) return std::nullopt;
        return it->second;
    });
}

// Rounds the time up to whole steps: 0.45 s at 1/60 is 27 updates. The 1e-9 margin keeps rounding
// errors in t from adding one step too many.
void advance(Mixer& m, double seconds, double dt = 1.0 / 60) {
    for (double t = 0; t < seconds - 1e-9; t += dt) m.update(dt);
}

// The 0.5 s clip is checked at 0.45 s and 0.55 s, either side of its end. The 2 s clip is still
// playing then and is gone at 2.05 s.
TEST(NullMixer, NonLoopingVoiceEndsAfterItsClipLength) {
    NullMixer m = fixedMixer();
    const int shortVoice = m.startVoice("short", 1, false);
    const int longVoice = m.startVoice("long", 1, false);
    ASSERT_GE(shortVoice, 0);
    ASSERT_GE(longVoice, 0);
    EXPECT_NE(shortVoice, longVoice);
    advance(m, 0.45);
    EXPECT_TRUE(m.voicePlaying(shortVoice));
    advance(m, 0.1);
    EXPECT_FALSE(m.voicePlaying(shortVoice));
    EXPECT_TRUE(m.voicePlaying(longVoice));
    advance(m, 1.5);
    EXPECT_FALSE(m.voicePlaying(longVoice));
}

// Ten seconds is twenty lengths of the clip, so only looping can keep the first voice alive.
TEST(NullMixer, LoopingVoicePlaysUntilStopped) {
    NullMixer m = fixedMixer();
    const int music = m.startVoice("short", 1, true);
    const int once = m.startVoice("short", 1, false);
    advance(m, 10);
    EXPECT_TRUE(m.voicePlaying(music));
    EXPECT_EQ(m.voicesOf("short"), std::vector<int>{music}) << "the one-shot has ended, the loop has not";
    EXPECT_TRUE(m.voicesOf("long").empty());
    EXPECT_FALSE(m.voicePlaying(once));
    m.stopVoice(music);
    EXPECT_TRUE(m.voicesOf("short").empty());
    EXPECT_FALSE(m.voicePlaying(music));
    m.stopVoice(music); // stopping twice is harmless
    EXPECT_FALSE(m.voicePlaying(music));
}

// Played time is 0.25 + 0.2 = 0.45 s at the second check and 0.55 s at the last. The paused 5 s
// would have ended the voice ten times over.
TEST(NullMixer, PausedTimeDoesNotCount) {
    NullMixer m = fixedMixer();
    const int v = m.startVoice("short", 1, false);
    advance(m, 0.25);
    m.setPaused(true);
    advance(m, 5);
    EXPECT_TRUE(m.voicePlaying(v));
    m.setPaused(false);
    advance(m, 0.2);
    EXPECT_TRUE(m.voicePlaying(v));
    advance(m, 0.1);
    EXPECT_FALSE(m.voicePlaying(v));
}

TEST(NullMixer, StrangeFrameTimesAreIgnored) {
    NullMixer m = fixedMixer();
    const int v = m.startVoice("short", 1, false);
    // Added to a play time, infinity would end the voice at once and NaN would spoil later
    // comparisons.
    for (double dt : {-1.0, 0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        m.update(dt);
    EXPECT_TRUE(m.voicePlaying(v));
}

// A refused start returns -1, and asking about -1 simply answers false.
TEST(NullMixer, UnknownClipIsRefusedAndNotRecorded) {
    NullMixer m = fixedMixer();
    EXPECT_FALSE(m.playOneShot("nope", 1));
    EXPECT_EQ(m.startVoice("nope", 1, true), -1);
    EXPECT_FALSE(m.voicePlaying(-1));
    EXPECT_TRUE(m.played().empty());
}

TEST(NullMixer, RecordsEveryPlayInOrderWithVolumeAndLoop) {
    NullMixer m = fixedMixer();
    EXPECT_TRUE(m.playOneShot("short", 0.5f));
    m.startVoice("long", 0, true);
    EXPECT_TRUE(m.playOneShot("short", 3.0f)); // clamped to full volume
    ASSERT_EQ(m.played().size(), 3u);
    EXPECT_EQ(m.played()[0].clip, "short");
    EXPECT_FLOAT_EQ(m.played()[0].volume, 0.5f);
    EXPECT_FALSE(m.played()[0].loop);
    EXPECT_EQ(m.played()[1].clip, "long");
    EXPECT_FLOAT_EQ(m.played()[1].volume, 0.f);
    EXPECT_TRUE(m.played()[1].loop);
    EXPECT_FLOAT_EQ(m.played()[2].volume, 1.f);
    m.clearPlayed();
    EXPECT_TRUE(m.played().empty());
}

// A muted voice reports 0 while an ended one reports no volume at all, so callers can tell the two
// apart.
TEST(NullMixer, VoiceVolumeFollowsChangesUntilTheVoiceEnds) {
    NullMixer m = fixedMixer();
    const int v = m.startVoice("short", 1, false);
    m.setVoiceVolume(v, 0);
    EXPECT_EQ(m.voiceVolume(v), 0.f);
    m.setVoiceVolume(v, std::nanf(""));
    EXPECT_EQ(m.voiceVolume(v), 0.f);
    m.setVoiceVolume(v, -2);
    EXPECT_EQ(m.voiceVolume(v), 0.f);
    m.setVoiceVolume(v, 0.25f);
    EXPECT_EQ(m.voiceVolume(v), 0.25f);
    advance(m, 1);
    EXPECT_FALSE(m.voiceVolume(v).has_value());
    m.setVoiceVolume(v, 1); // a finished voice ignores changes
    EXPECT_FALSE(m.voicePlaying(v));
}

// An id kept after its voice was stopped must not come to mean a newer voice.
TEST(NullMixer, VoiceIdsAreNeverReused) {
    NullMixer m = fixedMixer();
    const int a = m.startVoice("short", 1, false);
    m.stopVoice(a);
    const int b = m.startVoice("short", 1, false);
    EXPECT_NE(a, b);
    EXPECT_FALSE(m.voicePlaying(a));
    EXPECT_TRUE(m.voicePlaying(b));
}

TEST(NullMixer, DefaultMixerUsesTheClipLibraryLengths) {
    NullMixer m;
    const AudioClip* click = ClipLibrary::instance().find("click");
    ASSERT_NE(click, nullptr);
    const int v = m.startVoice("click", 1, false);
    ASSERT_GE(v, 0);
    // Fractions of the real length keep the test independent of it: 0.5 of the clip still plays,
    // 0.5 + 0.6 = 1.1 is past the end.
    m.update(click->seconds() * 0.5);
    EXPECT_TRUE(m.voicePlaying(v));
    m.update(click->seconds() * 0.6);
    EXPECT_FALSE(m.voicePlaying(v));
    EXPECT_FALSE(m.playOneShot("combo10", 1));
}

} // namespace
} // namespace hx
