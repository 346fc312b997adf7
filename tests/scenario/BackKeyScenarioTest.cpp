// The back key through the real scenes: each press closes the dialog on top (what its close or back
// button does), one dialog per press, and only with nothing open does it leave the game.
#include "support/ShotFixture.h"

#include "platform/ads/AdUnits.h"
#include "platform/ads/AdsLayer.h"
#include "platform/ads/AdsProvider.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/UiSystem.h"
#include "progress/PlayerKeys.h"

using namespace scenario;
using InitScriptName::InitScript;

namespace {

using List = std::vector<std::string>;

std::string smallLevel() {
    return tileMapLevel({{"GM", "2"}, {"LMT", "10"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}},
                        {{3, 0, 0, 0, 3, 0, 3, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 2}});
}

class BackKeyScenario : public ShotTest {
protected:
    void TearDown() override {
        hx::AdsProvider::reset();
        ShotTest::TearDown();
    }
    void startPlaying() {
        start(smallLevel());
        withTaps();
        run("play");
        ASSERT_EQ(state(), GameState::Playing);
    }
    // One press of the back key, then time for the dialog to close.
    void back() { run("key ESCAPE\nseconds 0.5"); }
    List dialogs() { return dumpNow().at("dialogs").get<List>(); }
    bool quit() { return e().quitRequested(); }
};

TEST_F(BackKeyScenario, SettingsOverALevelCloseAndPlayGoesOnThenTheNextPressLeaves) {
    startPlaying();
    run("tap SettingsButton\nseconds 0.5");
    ASSERT_EQ(dialogs(), List{"Settings"});
    back();
    EXPECT_EQ(dialogs(), List{});
    EXPECT_FALSE(quit()) << "the press closed the settings and did nothing more";
    seconds(1.2);
    EXPECT_EQ(state(), GameState::Playing);
    back();
    EXPECT_TRUE(quit()) << "with nothing open the back key leaves the game";
}

TEST_F(BackKeyScenario, TheBoostShopClosesWithoutSellingAndReleasesTheLevel) {
    startPlaying();
    InitScript::Gems = 20;
    run("key 1\nseconds 0.5"); // no five-moves boost owned: its button opens the shop
    ASSERT_EQ(dialogs(), List{"BoostShop"});
    ASSERT_EQ(state(), GameState::Pause);
    back();
    EXPECT_EQ(dialogs(), List{});
    EXPECT_EQ(InitScript::Gems, 20);
    EXPECT_FALSE(quit());
    seconds(1.2);
    EXPECT_EQ(state(), GameState::Playing);
}

TEST_F(BackKeyScenario, TwoPressesInTwoFramesCloseOneDialogAndDoNotLeave) {
    startPlaying();
    run("tap SettingsButton\nseconds 0.5");
    ASSERT_EQ(dialogs(), List{"Settings"});
    run("key ESCAPE\nkey ESCAPE\nseconds 0.5"); // the second comes while the settings shrink away
    EXPECT_EQ(dialogs(), List{});
    EXPECT_FALSE(quit());
}

// The map's chain: the life shop over the play dialog, each closed by its own press, then leaving.
TEST_F(BackKeyScenario, OnTheMapThePressesCloseTheLifeShopThenThePlayDialogThenLeave) {
    startMap();
    InitScript::Lifes = 0;
    run("maplevel 1\nseconds 0.5");
    ASSERT_EQ(dialogs(), List{"MenuPlay"});
    run("tap Canvas/MenuPlay/Image/PlayButton\nseconds 0.5");
    ASSERT_EQ(dialogs(), (List{"MenuPlay", "LiveShop"}));
    back();
    EXPECT_EQ(dialogs(), List{"MenuPlay"});
    back();
    EXPECT_EQ(dialogs(), List{});
    EXPECT_FALSE(quit());
    EXPECT_EQ(e().sceneName(), "map");
    back();
    EXPECT_TRUE(quit());
}

// Keys alone from the map into a level: Space opens the marker's level, the arrows and Enter press
// its play button.
TEST_F(BackKeyScenario, OnTheMapSpaceOpensTheNextLevelAndEnterPlaysIt) {
    startMap();
    e().system<hx::KeyFocus>(); // as the host has it
    InitScript::Lifes = 3;
    run("seconds 1\nkey SPACE\nseconds 0.5");
    ASSERT_EQ(dialogs(), List{"MenuPlay"});
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::OpenLevel, 0), 1);
    run("key SPACE\nseconds 0.5");
    EXPECT_EQ(dialogs(), List{"MenuPlay"}) << "over a dialog Space opens nothing more";
    run("key DOWN\nkey RETURN\nframes 2");
    EXPECT_EQ(e().sceneName(), "game");
    EXPECT_EQ(InitScript::Lifes, 2);
}

TEST_F(BackKeyScenario, TheMapsHelpBookClosesByItsCross) {
    startMap();
    run("tap Canvas/InfoButton\nseconds 0.5");
    ASSERT_EQ(dialogs(), List{"Tutorial"});
    back();
    EXPECT_EQ(dialogs(), List{});
    EXPECT_FALSE(quit());
}

// The end of a level: the offer of more moves gives way to the game-over dialog, which goes to the
// map; the win dialog goes to the map; the pre-level panel starts play.
TEST_F(BackKeyScenario, TheLevelsOwnDialogsDoWhatTheirBackButtonsDoOutOfMoves) {
    SCOPED_TRACE("out of moves");
    startPlaying();
    InitScript::Gems = 30;
    LevelData::LimitAmount = 0;
    GamePlay::Instance->GameStatus(GameState::GameOver);
    seconds(1.7);
    ASSERT_EQ(dialogs(), List{std::string(ObjectNames::MenuPreGameOver)});
    back();
    EXPECT_EQ(dialogs(), List{std::string(ObjectNames::MenuGameOver)})
        << "the offer gives way, it does not go to the map";
    EXPECT_EQ(InitScript::Gems, 30) << "no moves bought";
    back();
    frames(2);
    EXPECT_EQ(e().sceneName(), "map");
    EXPECT_FALSE(quit());
}

TEST_F(BackKeyScenario, TheLevelsOwnDialogsDoWhatTheirBackButtonsDoWhenWon) {
    SCOPED_TRACE("won");
    startPlaying();
    GamePlay::Instance->GameStatus(GameState::Win);
    ASSERT_TRUE(runner_->advanceUntil([&] { return panelShown(ObjectNames::MenuComplete); }, 20));
    seconds(0.5);
    back();
    frames(2);
    EXPECT_EQ(e().sceneName(), "map");
    EXPECT_FALSE(quit());
}

TEST_F(BackKeyScenario, TheLevelsOwnDialogsDoWhatTheirBackButtonsDoOnThePreLevelPanel) {
    SCOPED_TRACE("the pre-level panel, then the first level's help page");
    start(smallLevel());
    ASSERT_TRUE(runner_->advanceUntil([&] { return panelShown(ObjectNames::PreTutorial); }, 30));
    seconds(0.5);
    back();
    EXPECT_FALSE(quit());
    EXPECT_FALSE(panelShown(ObjectNames::PreTutorial));
    EXPECT_EQ(dialogs(), List{"Tutorial"});
    back();
    EXPECT_FALSE(quit());
    seconds(1);
    EXPECT_EQ(state(), GameState::Playing);
}

TEST_F(BackKeyScenario, ABannerWithNothingToPressHoldsThePress) {
    startPlaying();
    panel(ObjectNames::OutOfMoves)->setActive(true);
    back();
    EXPECT_FALSE(quit());
    panel(ObjectNames::OutOfMoves)->setActive(false);
    back();
    EXPECT_TRUE(quit());
}

// One press over a house ad closes the ad and nothing else: the level under it plays on.
TEST_F(BackKeyScenario, OnePressOverAnInterstitialClosesOnlyTheAd) {
    startPlaying();
    hx::AdsProvider::reset();
    hx::AdsProvider::setInterstitialCreatives({{"ad_boosts", "Boost your shots!", ""}});
    hx::AdsProvider::setLoadSeconds(0.5f);
    hx::AdsProvider::setLevelsWon(1); // past the provider's cap
    hx::AdsProvider::setInterstitialIntervalSeconds(0);
    hx::AdsProvider::initialize("app");
    hx::InterstitialAd ad("unit");
    ad.LoadAd({});
    seconds(1);
    ad.Show();
    ASSERT_TRUE(hx::AdsLayer::of(e()).interstitialShowing());
    back();
    EXPECT_FALSE(hx::AdsLayer::of(e()).interstitialShowing());
    EXPECT_FALSE(quit()) << "the same press must not also leave the game";
    EXPECT_EQ(state(), GameState::Playing);
    back();
    EXPECT_TRUE(quit());
}

// Enter over a house ad closes it, as the back key does: following the ad takes a tap or the focus.
TEST_F(BackKeyScenario, EnterOverAnInterstitialClosesItWithoutFollowingIt) {
    startPlaying();
    e().system<hx::KeyFocus>(); // as the host has it
    hx::AdsProvider::reset();
    hx::AdsProvider::setInterstitialCreatives({{"ad_boosts", "Boost your shots!", "", "boosts", "Get a boost"}});
    std::vector<std::string> followed;
    hx::AdsProvider::setActionHandler([&](const std::string& a) { followed.push_back(a); });
    hx::AdsProvider::setLoadSeconds(0.5f);
    hx::AdsProvider::setLevelsWon(1);
    hx::AdsProvider::setInterstitialIntervalSeconds(0);
    hx::AdsProvider::initialize("app");
    hx::InterstitialAd ad("unit");
    ad.LoadAd({});
    // Out of moves: the offer is up, as a dialog is at every moment an ad comes.
    LevelData::LimitAmount = 0;
    GamePlay::Instance->GameStatus(GameState::GameOver);
    seconds(1.7);
    ASSERT_EQ(dialogs(), List{"MenuPreGameOver"});
    const int gems = InitScriptName::InitScript::Gems;
    ad.Show();
    ASSERT_TRUE(hx::AdsLayer::of(e()).interstitialShowing());
    run("key RETURN\nseconds 0.5");
    EXPECT_FALSE(hx::AdsLayer::of(e()).interstitialShowing());
    EXPECT_TRUE(followed.empty()) << "the ad was not followed";
    EXPECT_EQ(dialogs(), List{"MenuPreGameOver"}) << "and nothing under it was pressed";
    EXPECT_EQ(InitScriptName::InitScript::Gems, gems);
    hx::AdsProvider::reset();
}

// What the interface tells the game on a press: taken while a back button is on top, free otherwise.
TEST_F(BackKeyScenario, TheGameSeesTheBackKeyOnlyWhenNoDialogTakesIt) {
    startPlaying();
    auto& key = e().system<hx::BackKey>();
    seconds(1); // the panels before play have gone
    EXPECT_FALSE(key.target().takesPress());
    run("tap SettingsButton\nseconds 0.5");
    ASSERT_NE(key.target().button, nullptr);
    EXPECT_EQ(key.target().button->name(), "Close");
    hx::Input::feedKeyDown(hx::Key::Escape);
    EXPECT_FALSE(hx::Input::backPressed()) << "the settings take this press";
    hx::Input::endFrame();
    hx::Input::feedKeyUp(hx::Key::Escape);
}

} // namespace
