/*
 * Runs the real SDL mixer against SDL's dummy driver and checks voice ids, refusals, channel
 * supply and device ownership. Each test opens its own mixer through openDummy() and skips itself
 * when that first open fails. The mixer is released at the end of the test, which matters because
 * only one may exist at a time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/SdlMixer.h"

namespace hx {
namespace {

// Opens the mixer on SDL's dummy driver, which needs no sound card.
std::unique_ptr<SdlMixer> openDummy(std::string& error) {
    // Must come before create(), since SDL reads the variable when it opens audio. The final 1
    // replaces a value already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return SdlMixer::create(&error);
}

TEST(SdlMixer, PlaysClipsOnTheDummyDevice) {
    std::string error;
    auto mixer = openDummy(error);
    if (!mixer) GTEST_SKIP() << "no audio device could be opened: " << error;
    EXPECT_NE(mixer->deviceInfo().find("44100"), std::string::npos) << mixer->deviceInfo();

    EXPECT_TRUE(mixer->playOneShot("click", 1));
    EXPECT_TRUE(mixer->playOneShot("burst", 0.5f));
    const int music = mixer->startVoice("music_map", 1, true);
    ASSERT_GE(music, 0);
    EXPECT_TRUE(mixer->voicePlaying(music));
    mixer->setVoiceVolume(music, 0);
    mixer->update(1.0 / 60);
    EXPECT_TRUE(mixer->voicePlaying(music)) << "a muted loop still plays";
    mixer->setPaused(true);
    EXPECT_TRUE(mixer->voicePlaying(music)) << "a paused loop holds, it does not end";
    mixer->setPaused(false);
    mixer->stopVoice(music);
    EXPECT_FALSE(mixer->voicePlaying(music));
}

TEST(SdlMixer, RefusesUnknownClips) {
    std::string error;
    auto mixer = openDummy(error);
    if (!mixer) GTEST_SKIP() << "no audio device could be opened: " << error;
    EXPECT_FALSE(mixer->playOneShot("no_such_clip", 1));
    EXPECT_EQ(mixer->startVoice("no_such_clip", 1, false), -1);
    EXPECT_FALSE(mixer->voicePlaying(-1));
    // An id that was never handed out counts as not playing, and stopping it or setting its volume
    // must do nothing.
    EXPECT_FALSE(mixer->voicePlaying(12345));
    mixer->stopVoice(12345);
    mixer->setVoiceVolume(12345, 1);
}

TEST(SdlMixer, ManyOverlappingSoundsFindChannels) {
    std::string error;
    auto mixer = openDummy(error);
    if (!mixer) GTEST_SKIP() << "no audio device could be opened: " << error;
    // More loops than the first set of channels: each must still get one of its own.
    std::vector<int> voices;
    // Loops do not end by themselves, so all 40 voices are held at once, 20 of each clip.
    for (int i = 0; i < 40; ++i) voices.push_back(mixer->startVoice(i % 2 ? "spark" : "pops", 0.1f, true));
    for (int v : voices) EXPECT_TRUE(mixer->voicePlaying(v)) << v;
    for (int v : voices) mixer->stopVoice(v);
    for (int v : voices) EXPECT_FALSE(mixer->voicePlaying(v)) << v;
}

TEST(SdlMixer, OnlyOneDeviceAtATime) {
    std::string error;
    auto first = openDummy(error);
    if (!first) GTEST_SKIP() << "no audio device could be opened: " << error;
    std::string second;
    EXPECT_EQ(SdlMixer::create(&second), nullptr);
    EXPECT_FALSE(second.empty());
    // The device is freed only when the first mixer is destroyed, so this has to come before the
    // next open.
    first.reset();
    auto again = openDummy(error);
    EXPECT_NE(again, nullptr) << error;
}

} // namespace
} // namespace hx
