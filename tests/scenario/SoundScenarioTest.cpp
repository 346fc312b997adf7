// What the mixer is told while the game runs: each scene's own music loop, the settings switches
// reaching the playing voices in the frame they are flipped, and a scene that starts with the stored
// setting instead of starting loud and being muted after.
#include <gtest/gtest.h>

#include "platform/audio/NullMixer.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/AudioSystem.h"
#include "platform/ui/UiSystem.h"
#include "progress/PlayerKeys.h"
#include "support/CaseName.h"
#include "support/ShotFixture.h"

using namespace scenario;

namespace {

constexpr int kRed = 3, kGreen = 2;

std::string smallLevel() {
    return tileMapLevel({{"GM", "2"}, {"LMT", "10"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}},
                        {{kRed, 0, 0, 0, kRed, 0, kRed, 0, 0, 0, kRed}, {0, 0, 0, 0, 0, 0, kGreen}});
}

const char* const kSoundSwitch = "Canvas/Settings/Image/SoundOffBase/SoundOff";
const char* const kMusicSwitch = "Canvas/Settings/Image/MusicOffBase/MusicOff";

class SoundScenario : public ShotTest {
protected:
    hx::NullMixer& mixer() {
        auto* m = dynamic_cast<hx::NullMixer*>(&e().system<hx::AudioSystem>().mixer());
        if (!m) throw std::runtime_error("the run has no recording mixer");
        return *m;
    }
    // A scene by name in a fresh engine (the mixer, the effects holder and the player's store go with it).
    void loadScene(const std::string& scene) {
        hx::TextAssets::setOverride(LevelData::LevelPath(1), smallLevel());
        hx::Prefs::setInt(PlayerKeys::OpenLevel, 1);
        engine_ = std::make_unique<hx::Engine>();
        hexpop::registerScenes(*engine_);
        ASSERT_TRUE(engine_->loadSceneNow(scene));
        frames(1);
    }
    // A player who has launched the game before and stored these switches.
    static void storeSwitches(int music, int sound) {
        hx::Prefs::setInt(PlayerKeys::Lauched, 1);
        hx::Prefs::setInt(PlayerKeys::Lifes, 5);
        hx::Prefs::setInt(PlayerKeys::Music, music);
        hx::Prefs::setInt(PlayerKeys::Sound, sound);
    }
    void click(const std::string& path) {
        ASSERT_TRUE(e().system<hx::UiSystem>().clickByPath(path)) << "no active button " << path;
    }
    // The one looping voice of the scene's music, or -1 (with a failure) when there is not exactly one.
    int musicVoice(const std::string& clip) {
        const auto voices = mixer().voicesOf(clip);
        EXPECT_EQ(voices.size(), 1u) << clip << " should play exactly once";
        return voices.size() == 1 ? voices[0] : -1;
    }
    // The volume the mixer was given when the clip last started.
    std::optional<float> startVolume(const std::string& clip) {
        const auto& played = mixer().played();
        for (auto it = played.rbegin(); it != played.rend(); ++it)
            if (it->clip == clip) return it->volume;
        return std::nullopt;
    }
};

namespace EachSceneLoopsItsOwnMusicTable {
struct Case {
    const char* scene;
    const char* clip;
};
const Case values[] = {Case{"start", "music_start"}, Case{"map", "music_map"}, Case{"game", "music_game"}};
} // namespace EachSceneLoopsItsOwnMusicTable

class EachSceneLoopsItsOwnMusic : public SoundScenario,
                                  public ::testing::WithParamInterface<EachSceneLoopsItsOwnMusicTable::Case> {};

TEST_P(EachSceneLoopsItsOwnMusic, EachCase) {
    using namespace EachSceneLoopsItsOwnMusicTable;
    const Case c = GetParam();
    SCOPED_TRACE(c.scene);
    storeSwitches(1, 1);
    loadScene(c.scene);
    const int voice = musicVoice(c.clip);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(named("Music").getComponent<hx::AudioSource>()->isPlaying());
    frames(60 * 30); // longer than any loop: it goes round, it does not end
    EXPECT_TRUE(mixer().voicePlaying(voice));
    EXPECT_EQ(mixer().voiceVolume(voice), 1.f);
    int loops = 0;
    for (const auto& p : mixer().played()) loops += p.loop;
    EXPECT_EQ(loops, 1) << "one music loop per scene, started once";
}
INSTANTIATE_TEST_SUITE_P(SoundScenario, EachSceneLoopsItsOwnMusic,
                         ::testing::ValuesIn(EachSceneLoopsItsOwnMusicTable::values), scenario::CaseName());

namespace SwitchesReachThePlayingMusicAndTheNextEffectInTheSameFrameTable {
const char* const values[] = {"game", "map"};
} // namespace SwitchesReachThePlayingMusicAndTheNextEffectInTheSameFrameTable

class SwitchesReachThePlayingMusicAndTheNextEffectInTheSameFrame : public SoundScenario,
                                                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(SwitchesReachThePlayingMusicAndTheNextEffectInTheSameFrame, EachCase) {
    const char* scene = GetParam();
    SCOPED_TRACE(scene);
    storeSwitches(1, 1);
    loadScene(scene);
    const std::string clip = std::string(scene) == "game" ? "music_game" : "music_map";
    const int voice = musicVoice(clip);
    ASSERT_GE(voice, 0);
    click("SettingsButton");
    frames(30); // the dialog opens

    const auto frame = e().frameCount();
    click(kMusicSwitch);
    EXPECT_EQ(mixer().voiceVolume(voice), 0.f) << "the music falls silent at once";
    click(kSoundSwitch);
    SoundBase::Instance->PlayOneShot(SoundBase::Instance->click);
    EXPECT_EQ(mixer().played().back().clip, "click");
    EXPECT_EQ(mixer().played().back().volume, 0.f) << "an effect after the switch is silent";
    EXPECT_EQ(e().frameCount(), frame) << "all of it without a frame in between";
    EXPECT_TRUE(mixer().voicePlaying(voice)) << "a muted loop goes on, so it comes back where it is";

    click(kMusicSwitch);
    click(kSoundSwitch);
    EXPECT_EQ(mixer().voiceVolume(voice), 1.f);
    SoundBase::Instance->PlayOneShot(SoundBase::Instance->click);
    EXPECT_EQ(mixer().played().back().volume, 1.f);
    EXPECT_EQ(mixer().voicesOf(clip).size(), 1u) << "switching on does not start a second loop";
}
INSTANTIATE_TEST_SUITE_P(SoundScenario, SwitchesReachThePlayingMusicAndTheNextEffectInTheSameFrame,
                         ::testing::ValuesIn(SwitchesReachThePlayingMusicAndTheNextEffectInTheSameFrameTable::values),
                         scenario::CaseName());

namespace TheNextSceneStartsWithTheStoredSettingTable {
struct Case {
    int music;
    int sound;
};
const Case values[] = {Case{0, 1}, Case{1, 0}, Case{0, 0}};
} // namespace TheNextSceneStartsWithTheStoredSettingTable

class TheNextSceneStartsWithTheStoredSetting
    : public SoundScenario,
      public ::testing::WithParamInterface<TheNextSceneStartsWithTheStoredSettingTable::Case> {};

TEST_P(TheNextSceneStartsWithTheStoredSetting, EachCase) {
    using namespace TheNextSceneStartsWithTheStoredSettingTable;
    const Case c = GetParam();
    SCOPED_TRACE("music " + std::to_string(c.music) + ", sound " + std::to_string(c.sound));
    storeSwitches(c.music, c.sound);
    loadScene("game");
    EXPECT_EQ(startVolume("music_game"), float(c.music)) << "the loop starts at the stored volume";
    EXPECT_EQ(mixer().voiceVolume(musicVoice("music_game")), float(c.music));
    EXPECT_EQ(SoundBase::Instance->source()->volume(), float(c.sound));

    // Leaving the level for the map: a new scene, the same effects holder.
    SoundBase* holder = SoundBase::Instance;
    click("SettingsButton");
    frames(30);
    click("Canvas/Settings/Image/Quit");
    frames(2); // the map is built at the end of the first frame; its own first frame starts the loop
    ASSERT_EQ(e().sceneName(), "map");
    EXPECT_EQ(SoundBase::Instance, holder);
    EXPECT_EQ(startVolume("music_map"), float(c.music));
    EXPECT_EQ(mixer().voicesOf("music_game").size(), 0u) << "the level's loop ended with its scene";
    EXPECT_EQ(mixer().voiceVolume(musicVoice("music_map")), float(c.music));
    SoundBase::Instance->PlayOneShot(SoundBase::Instance->click);
    EXPECT_EQ(mixer().played().back().volume, float(c.sound));
}
INSTANTIATE_TEST_SUITE_P(SoundScenario, TheNextSceneStartsWithTheStoredSetting,
                         ::testing::ValuesIn(TheNextSceneStartsWithTheStoredSettingTable::values),
                         scenario::CaseName());

TEST_F(SoundScenario, AWonLevelSilencesItsMusicForTheRestOfTheScene) {
    storeSwitches(1, 1);
    loadScene("game");
    const int voice = musicVoice("music_game");
    ASSERT_GE(voice, 0);
    GamePlay::Instance->GameStatus(GameState::Win);
    frames(1);
    EXPECT_FALSE(mixer().voicePlaying(voice));
    EXPECT_EQ(startVolume("winSound"), 1.f) << "the fanfare plays in its place";
    frames(60 * 5);
    EXPECT_TRUE(mixer().voicesOf("music_game").empty()) << "nothing starts it again";
}

} // namespace
