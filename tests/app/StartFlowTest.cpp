#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AdsScript.h"
#include "app/LoadingAds.h"
#include "app/loadingscreen.h"
#include "app/startgame.h"
#include "core/SoundBase.h"
#include "platform/Browser.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefs.h"
#include "platform/ads/AdsLayer.h"
#include "platform/ads/AdsProvider.h"
#include "platform/map/LevelMap.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/InitScript.h"
#include "progress/LIFESAddCounter.h"
#include "scenes/Scenes.h"
#include "ui/AnimationManager.h"

using hx::Prefs;

namespace {

// The start scene, the map and a stand-in level scene, built in-process.
struct StartFlowTest : ::testing::Test {
    std::unique_ptr<hx::Engine> engine;
    std::filesystem::path storeDir; // a file-backed store's folder, when a test uses one

    void SetUp() override {
        Prefs::useMemoryStore();
        hx::AdsProvider::reset();
        hx::Input::reset();
        InitScriptName::InitScript::ResetStatics();
        LIFESAddCounter::ResetStatics();
        hx::LevelMap::levelSelected.clear();
        hx::LevelMap::rememberedMarkerLevel = 0;
        AdsScript::instance = nullptr;
        launch();
    }
    void TearDown() override {
        engine.reset();
        if (!storeDir.empty()) {
            Prefs::useMemoryStore();
            std::filesystem::remove_all(storeDir);
        }
        hx::AdsProvider::reset();
        hx::LevelMap::levelSelected.clear();
        InitScriptName::InitScript::ResetStatics();
        LIFESAddCounter::ResetStatics();
        hx::Browser::setLauncherForTesting(nullptr);
    }
    void launch() {
        engine.reset();
        AdsScript::instance = nullptr;
        engine = std::make_unique<hx::Engine>();
        engine->system<hx::UiSystem>();
        hexpop::registerScenes(*engine);
        ASSERT_TRUE(engine->loadSceneNow(0));
    }
    void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) {
            engine->frame(1.f / 60);
            hx::Input::endFrame();
        }
    }
    bool shown(const char* path) {
        hx::GameObject* canvas = engine->find("Canvas");
        hx::GameObject* o = canvas ? canvas->findChild(path) : nullptr;
        return o && o->activeInHierarchy();
    }
    bool tap(const char* path) { return engine->system<hx::UiSystem>().clickByPath(path); }
    hx::AdsLayer& ads() { return hx::AdsLayer::of(*engine); }
    // A store kept in a file of its own (fresh for this run), so a test sees what is saved at once.
    // The folder is removed when the test ends.
    void useFileStore(const std::string& name) {
        storeDir = std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(storeDir);
        std::string error;
        auto store = hx::PreferenceStore::open(storeDir / "prefs.sqlite", &error);
        ASSERT_TRUE(store) << error;
        Prefs::install(std::move(store));
    }
};

TEST_F(StartFlowTest, AFreshProfileIsAskedOnceAndNoAdIsRequestedBeforeAccepting) {
    useFileStore("hexpop-start-flow");
    if (HasFatalFailure()) return;
    launch();
    seconds(0.1f);
    EXPECT_TRUE(shown("ConcentPanel"));
    EXPECT_FALSE(shown("Startgame"));
    seconds(3);
    EXPECT_EQ(ads().requests(), 0u) << "no ad before consent";
    EXPECT_FALSE(ads().bannerShown());

    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    EXPECT_EQ(Prefs::getInt("firsttime"), 1);
    EXPECT_FALSE(Prefs::store()->hasUnsavedChanges()) << "the acceptance is saved at once";
    EXPECT_FALSE(shown("ConcentPanel"));
    EXPECT_TRUE(shown("Startgame"));
    EXPECT_EQ(ads().requests(), 2u) << "accepting orders the banner and an interstitial";
    seconds(2.1f);
    EXPECT_FALSE(shown("Startgame"));
    EXPECT_TRUE(ads().bannerShown());

    // The next launch goes straight to the splash.
    launch();
    seconds(0.1f);
    EXPECT_FALSE(shown("ConcentPanel"));
    EXPECT_TRUE(shown("Startgame"));
    seconds(2.1f);
    EXPECT_FALSE(shown("Startgame"));
}

TEST_F(StartFlowTest, TheLinksOpenTheirAddressesInTheBrowser) {
    std::vector<std::string> opened;
    hx::Browser::setLauncherForTesting([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    engine->setHeadless(false);
    seconds(0.1f);
    auto* flow = engine->findObjectOfType<startgame>();
    ASSERT_TRUE(flow);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/PrivacyPolicy"));
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    ASSERT_TRUE(tap("Canvas/Rate"));
    const std::string page = hx::Browser::fileUrl(hx::DataDir::current() / flow->privacyPage);
    EXPECT_EQ(opened, (std::vector<std::string>{page, flow->storeUrl}));
    EXPECT_EQ(page.rfind("file:///", 0), 0u) << "the notice is the game's own page, opened locally";
    EXPECT_TRUE(std::filesystem::is_regular_file(hx::DataDir::current() / flow->privacyPage));
    EXPECT_EQ(flow->storeUrl.rfind("https://", 0), 0u) << flow->storeUrl;
    seconds(0.5f);
    EXPECT_FALSE(shown("LinkMessage")) << "a link that opened says nothing";
    EXPECT_FALSE(shown("PrivacyNotice"));
}

// Without a browser the privacy notice shows inside the game, and either link says it could not open.
TEST_F(StartFlowTest, ALinkThatCannotOpenSaysSoAndThePrivacyNoticeShowsInTheGame) {
    hx::Browser::setLauncherForTesting([](const std::vector<std::string>&) { return false; });
    engine->setHeadless(false);
    seconds(0.1f);
    auto* flow = engine->findObjectOfType<startgame>();
    ASSERT_TRUE(flow);
    auto message = [&] { return engine->find("Canvas")->findChild("LinkMessage")->getComponent<hx::UiText>()->text; };
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/PrivacyPolicy"));
    EXPECT_TRUE(shown("PrivacyNotice"));
    EXPECT_TRUE(shown("LinkMessage"));
    EXPECT_EQ(message(), startgame::FailureText(true, ""));
    ASSERT_TRUE(tap("Canvas/PrivacyNotice/Window/Close"));
    EXPECT_FALSE(shown("PrivacyNotice"));
    EXPECT_TRUE(shown("ConcentPanel")) << "the consent is still to be given";
    seconds(flow->messageSeconds + 0.1f);
    EXPECT_FALSE(shown("LinkMessage")) << "the message goes after a few seconds";

    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    ASSERT_TRUE(tap("Canvas/Rate"));
    EXPECT_TRUE(shown("LinkMessage"));
    EXPECT_NE(message().find(flow->storeUrl.substr(8)), std::string::npos) << "it names the address: " << message();
    EXPECT_FALSE(shown("PrivacyNotice"));
}

TEST_F(StartFlowTest, LoadingScreensFillAndHideExceptTheMainOne) {
    seconds(0.1f);
    EXPECT_TRUE(shown("LoadingText"));
    EXPECT_TRUE(shown("TitleLoading")) << "the title's bar while it fills";
    seconds(3);
    EXPECT_FALSE(shown("LoadingText")) << "hidden after 3 s";
    // Two more loading screens beside the title's own: one named "MainLoading", one not.
    auto screen = [&](const char* name) -> std::pair<hx::GameObject*, hx::UiImage*> {
        hx::GameObject& o = engine->create(name, engine->find("Canvas"));
        hx::GameObject& bar = engine->create("Bar", &o);
        auto& fill = bar.addComponent<hx::UiImage>("bar_fill");
        o.addComponent<loadingscreen>().countdownImage = bar.ref();
        return {&o, &fill};
    };
    auto [other, otherFill] = screen("Loading");
    auto [main, mainFill] = screen("MainLoading");
    seconds(2.5f);
    EXPECT_NEAR(otherFill->fillAmount, 0.5f, 0.02f);
    seconds(2.6f);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_FALSE(shown("TitleLoading"))
        << "the title's bar goes once full: it does not stand full and still under Play";
    EXPECT_FLOAT_EQ(engine->find("Canvas")->findChild("TitleLoading/Fill")->getComponent<hx::UiImage>()->fillAmount, 1);
    EXPECT_TRUE(main->activeSelf()) << "the main loading screen stays";
    EXPECT_FLOAT_EQ(mainFill->fillAmount, 1);
}

TEST_F(StartFlowTest, TheEffectsHolderAndTheAdsLiveOnAndComingBackMakesNoSecond) {
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    seconds(0.1f);
    AdsScript* first = AdsScript::instance.get();
    ASSERT_TRUE(first);
    ASSERT_TRUE(SoundBase::Instance);
    ASSERT_TRUE(tap("Canvas/PlayMain"));
    seconds(0.1f);
    EXPECT_EQ(engine->sceneName(), "map");
    EXPECT_EQ(AdsScript::instance.get(), first);
    engine->loadScene(0);
    seconds(0.1f);
    int count = 0;
    for (auto* o : engine->liveObjects()) count += o->getComponent<AdsScript>() != nullptr;
    EXPECT_EQ(count, 1);
}

// The moments themselves, with the provider's cap out of the way (a player who has won, no interval).
TEST_F(StartFlowTest, InterstitialsComeAtTheirMomentsAndTheNextIsOrderedAfterEachShowing) {
    Prefs::setInt("Level.001.StarsCount", 1);
    hx::AdsProvider::setInterstitialIntervalSeconds(0);
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    AdsScript* glue = AdsScript::instance.get();
    ASSERT_TRUE(glue);
    // Nothing loaded yet: play goes on without an ad and nothing new is ordered.
    const auto before = ads().requests();
    glue->CompletePanalAds();
    EXPECT_FALSE(ads().interstitialShowing());
    EXPECT_EQ(ads().requests(), before);

    seconds(2);
    ASSERT_TRUE(glue->interstitial->IsLoaded());
    ASSERT_TRUE(tap("Canvas/PlayMain")); // the map shows one when it starts
    seconds(0.1f);
    EXPECT_TRUE(ads().interstitialShowing());
    // The next one is ordered at once (and each of the map's dialogs orders one as its scene starts).
    EXPECT_GT(ads().requests(), before);
    EXPECT_FALSE(glue->interstitial->IsLoaded());
    ASSERT_TRUE(tap("AdsCanvas/AdInterstitial/AdClose"));
    EXPECT_FALSE(ads().interstitialShowing());
    seconds(2);
    glue->FailPanalAds();
    EXPECT_TRUE(ads().interstitialShowing());
    EXPECT_EQ(ads().interstitialsShown(), 2u);
}

// The title's Play is a dialog handler's Play: a ready interstitial shows at the press, before the map
// is there to show one; without one the map opens all the same. The button is no dialog of its own.
TEST_F(StartFlowTest, TheTitlesPlayShowsAReadyInterstitialAndOpensTheMap) {
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "an interstitial ready" : "none ready");
        Prefs::useMemoryStore();
        hx::AdsProvider::reset();
        launch();
        if (ready) { // the provider fills one only after a won level, three minutes apart
            Prefs::setInt("Level.001.StarsCount", 1);
            hx::AdsProvider::setInterstitialIntervalSeconds(0);
        }
        seconds(0.1f);
        ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
        seconds(ready ? 2.f : 0.1f);
        AdsScript* glue = AdsScript::instance.get();
        ASSERT_TRUE(glue);
        ASSERT_EQ(glue->interstitial->IsLoaded(), ready);
        hx::GameObject* play = engine->find("Canvas")->findChild("PlayMain");
        ASSERT_TRUE(play);
        EXPECT_FALSE(AnimationManager::IsDialog(*play));
        auto* handler = play->getComponent<AnimationManager>();
        ASSERT_TRUE(handler);
        handler->Play();
        EXPECT_EQ(ads().interstitialShowing(), ready) << "at the press, still on the title";
        EXPECT_EQ(ads().interstitialsShown(), ready ? 1u : 0u);
        seconds(0.1f);
        EXPECT_EQ(engine->sceneName(), "map");
    }
}

// A fresh profile sees no interstitial before its first won level, at any moment of the way there;
// after the win one comes once three minutes of play have passed, and not again for three more.
TEST_F(StartFlowTest, NoInterstitialBeforeTheFirstWinThenOneInThreeMinutesAtMost) {
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    AdsScript* glue = AdsScript::instance.get();
    ASSERT_TRUE(glue);
    seconds(200);
    ASSERT_TRUE(tap("Canvas/PlayMain"));
    seconds(1);
    glue->CompletePanalAds();
    glue->FailPanalAds();
    glue->SelectionSceneAds();
    EXPECT_FALSE(ads().interstitialShowing());
    EXPECT_EQ(ads().interstitialsShown(), 0u) << "no level won yet";
    EXPECT_FALSE(glue->interstitial->IsLoaded()) << "the provider keeps it unfilled";

    Prefs::setInt("Level.001.StarsCount", 1); // the first level won
    glue->CompletePanalAds();                 // the moment the glue learns of it
    seconds(1);
    ASSERT_TRUE(glue->interstitial->IsLoaded());
    glue->SelectionSceneAds();
    EXPECT_TRUE(ads().interstitialShowing());
    tap("AdsCanvas/AdInterstitial/AdClose");
    seconds(170);
    glue->SelectionSceneAds();
    EXPECT_FALSE(ads().interstitialShowing()) << "less than three minutes since the last one";
    seconds(11);
    glue->SelectionSceneAds();
    EXPECT_TRUE(ads().interstitialShowing());
    EXPECT_EQ(ads().interstitialsShown(), 2u);
}

// The player's switch in the settings: stored, it drops the banner and every request at once, holds
// on the next launch, and turned back on orders the ads again.
TEST_F(StartFlowTest, TheHouseAdsSwitchIsStoredAndStopsTheAds) {
    useFileStore("hexpop-ads-switch");
    if (HasFatalFailure()) return;
    launch();
    Prefs::setInt("Level.001.StarsCount", 1);
    hx::AdsProvider::setInterstitialIntervalSeconds(0);
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    ASSERT_TRUE(tap("Canvas/PlayMain"));
    seconds(2);
    tap("AdsCanvas/AdInterstitial/AdClose");
    ASSERT_TRUE(ads().bannerShown());
    ASSERT_TRUE(tap("Canvas/SettingsButton"));
    seconds(0.5f);
    hx::GameObject* marker = engine->find("Canvas")->findChild("Settings/Image/HouseAdsBase/HouseAds/Off");
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->activeSelf()) << "on by default";
    ASSERT_TRUE(tap("Canvas/Settings/Image/HouseAdsBase/HouseAds"));
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(Prefs::getInt("HouseAds", 1), 0);
    EXPECT_FALSE(Prefs::store()->hasUnsavedChanges()) << "saved at once";
    EXPECT_FALSE(ads().bannerShown());
    const auto requests = ads().requests();
    engine->loadScene(2);
    seconds(3);
    engine->loadScene(1);
    seconds(3);
    AdsScript::instance->SelectionSceneAds();
    EXPECT_EQ(ads().requests(), requests) << "nothing more is ordered";
    EXPECT_FALSE(ads().bannerShown());
    EXPECT_FALSE(ads().interstitialShowing());

    launch();
    seconds(3);
    EXPECT_EQ(ads().requests(), 0u) << "the stored switch holds on the next launch";
    AdsScript::SetHouseAdsOn(true);
    seconds(2);
    EXPECT_TRUE(ads().bannerShown()) << "turned on again, the ads come back";
}

TEST_F(StartFlowTest, ALevelChosenOnTheMapIsStoredAndItsStarsOpenTheNext) {
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    ASSERT_TRUE(tap("Canvas/PlayMain"));
    seconds(0.2f);
    tap("AdsCanvas/AdInterstitial/AdClose");
    auto* map = engine->findObjectOfType<hx::LevelMap>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->lastOpenLevel(), 1);
    EXPECT_TRUE(map->isLocked(2));
    auto* init = InitScriptName::InitScript::Instance.get();
    ASSERT_TRUE(init);
    EXPECT_EQ(init->targets.size(), std::size_t(map->levelCount) + 1);
    hx::LevelMap::levelSelected.raise(1);
    EXPECT_EQ(Prefs::getInt("OpenLevel"), 1);

    // The level is won with two stars (as the level end writes them), and the map comes back.
    Prefs::setInt("Level.001.StarsCount", 2);
    Prefs::setInt("Score1", 4200);
    engine->loadScene(1);
    seconds(0.1f);
    map = engine->findObjectOfType<hx::LevelMap>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->starsOf(1), 2);
    EXPECT_FALSE(map->isLocked(2));
    EXPECT_TRUE(map->buttonOf(1)->findChild("Star2")->activeSelf());
    EXPECT_TRUE(map->markerWalking()) << "the marker walks on to level 2";
    seconds(3);
    EXPECT_EQ(map->markerLevel(), 2);
}

} // namespace

namespace {

// In the level scene (level 1) the banner stays out of sight and the end dialogs carry their ad triggers.
TEST_F(StartFlowTest, InALevelTheBannerHidesAndTheEndDialogsShowInterstitials) {
    Prefs::setInt("Level.001.StarsCount", 1); // past the provider's cap
    hx::AdsProvider::setInterstitialIntervalSeconds(0);
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    seconds(2);
    ASSERT_TRUE(ads().bannerShown());
    engine->loadScene(2);
    seconds(0.1f);
    EXPECT_FALSE(ads().bannerShown()) << "the banner would cover the moves and the score";
    seconds(2);
    hx::GameObject* canvas = engine->find("Canvas");
    ASSERT_TRUE(canvas);
    canvas->findChild("MenuGameOver")->setActive(true);
    EXPECT_TRUE(ads().interstitialShowing()) << "a lost level shows the interstitial that is ready";
    tap("AdsCanvas/AdInterstitial/AdClose");
    seconds(2);
    canvas->findChild("MenuComplete")->setActive(true);
    EXPECT_TRUE(ads().interstitialShowing()) << "so does a won one";
    EXPECT_EQ(ads().interstitialsShown(), 2u);
    engine->loadScene(1);
    seconds(0.1f);
    EXPECT_TRUE(ads().bannerShown()) << "back on the map the banner shows again";
}

// The house ad that fits: a player with no round level open never sees the round-levels ad; the
// level ads' buttons open the map's play dialog at a level the player can play; in a level under way
// only the boost ad fits, and its button opens the boost shop once play has begun.
TEST_F(StartFlowTest, EachAdFitsWhereThePlayerIsAndItsButtonLeadsThere) {
    Prefs::setInt("Level.001.StarsCount", 1);
    hx::AdsProvider::setInterstitialIntervalSeconds(0);
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    ASSERT_TRUE(tap("Canvas/PlayMain"));
    seconds(0.5f);
    AdsScript* glue = AdsScript::instance.get();
    ASSERT_TRUE(glue);
    auto shownArt = [&] { return ads().shownCreative() ? ads().shownCreative()->art : std::string(); };
    for (int i = 0; i < 4; ++i) {
        seconds(2);
        glue->SelectionSceneAds();
        ASSERT_TRUE(ads().interstitialShowing()) << i;
        EXPECT_EQ(shownArt(), "ad_map") << "level 2 is all a new player has open";
        tap("AdsCanvas/AdInterstitial/AdClose");
    }
    seconds(2);
    glue->SelectionSceneAds();
    ASSERT_TRUE(tap("AdsCanvas/AdInterstitial/Card/AdAction"));
    seconds(0.5f);
    EXPECT_TRUE(shown("MenuPlay"));
    EXPECT_EQ(Prefs::getInt("OpenLevel"), 2) << "the level to play next";
    ASSERT_TRUE(tap("Canvas/MenuPlay/Image/Close"));
    seconds(0.5f);

    // Levels 1 to 5 won: the round level 6 is open, and its ad leads there.
    for (int n = 1; n <= 5; ++n) Prefs::setInt("Level.00" + std::to_string(n) + ".StarsCount", 2);
    bool round = false;
    for (int i = 0; i < 4 && !round; ++i) {
        seconds(2);
        glue->SelectionSceneAds();
        ASSERT_TRUE(ads().interstitialShowing());
        round = shownArt() == "ad_round_levels";
        if (!round) tap("AdsCanvas/AdInterstitial/AdClose");
    }
    ASSERT_TRUE(round) << "the round-levels ad comes round once a round level is open";
    ASSERT_TRUE(tap("AdsCanvas/AdInterstitial/Card/AdAction"));
    seconds(0.5f);
    EXPECT_TRUE(shown("MenuPlay"));
    EXPECT_EQ(Prefs::getInt("OpenLevel"), 6);

    // In a level under way: only the boost ad, and its button opens the shop when play starts.
    Prefs::setInt("OpenLevel", 1);
    engine->loadScene(2);
    seconds(3);
    ASSERT_TRUE(shown("PreTutorial"));
    glue->CompletePanalAds(AdsScript::Place::Level);
    ASSERT_TRUE(ads().interstitialShowing());
    EXPECT_EQ(shownArt(), "ad_boosts");
    ASSERT_TRUE(tap("AdsCanvas/AdInterstitial/Card/AdAction"));
    seconds(0.5f);
    EXPECT_FALSE(shown("BoostShop")) << "not over the pre-level panel";
    ASSERT_TRUE(tap("Canvas/PreTutorial/Window/PlayButton"));
    seconds(0.5f);
    ASSERT_TRUE(tap("Canvas/Tutorial/Image/PlayButton"));
    seconds(0.5f);
    EXPECT_TRUE(shown("BoostShop"));
}

} // namespace
