/*
 * Runs the program's opening scenes in-process and checks what a player would see: consent,
 * splash, loading bars, links, the map, and the ads around them. Each test starts from a
 * memory-backed profile and a freshly loaded scene 0, then advances time in fixed frames and taps
 * objects by path. Much of the state under test (preferences, ad provider, the selected-level
 * event, script instances) is static and outlives an engine. The fixture therefore resets it
 * around every test, and a relaunch within a test keeps the preferences while the scene is
 * rebuilt. Scene 0 is the start scene, 1 the map and 2 the level.
 */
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
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefs.h"
#include "platform/ads/AdsLayer.h"
#include "platform/ads/AdsProvider.h"
#include "platform/map/LevelMap.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "progress/InitScript.h"
#include "progress/LIFESAddCounter.h"
#include "scenes/Scenes.h"

using hx::Prefs;

namespace {

// The start scene, the map and a stand-in level scene, built in-process.
struct StartFlowTest : ::testing::Test {
    std::unique_ptr<hx::Engine> engine;

    // The statics are put back before launch(), because scene 0 starts running against them as
    // soon as it is loaded.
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
    // The engine goes first, so the scene's objects are destroyed while the statics they may still
    // use are intact.
    void TearDown() override {
        engine.reset();
        hx::AdsProvider::reset();
        hx::LevelMap::levelSelected.clear();
        InitScriptName::InitScript::ResetStatics();
        LIFESAddCounter::ResetStatics();
        // The launcher set by the link test captures a local vector by reference, so it must not
        // stay installed once that test has ended.
        hx::Browser::setLauncherForTesting(nullptr);
    }
    // Acts as a restart of the program. The old engine is destroyed before the new one is built; a
    // plain assignment would construct the new one while the old was still alive. Preferences are
    // left alone, which is what lets a test check what a second launch remembers.
    void launch() {
        engine.reset();
        AdsScript::instance = nullptr;
        engine = std::make_unique<hx::Engine>();
        engine->system<hx::UiSystem>();
        hexpop::registerScenes(*engine);
        ASSERT_TRUE(engine->loadSceneNow(0));
    }
    // Steps whole frames of 1/60 s. The added half rounds to the nearest frame instead of cutting
    // off: 0.1 s gives 6 frames and 2.1 s gives 126, even if the float product lands just under
    // the whole number.
    void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) {
            engine->frame(1.f / 60);
            hx::Input::endFrame();
        }
    }
    // The path is relative to the canvas, whereas tap() takes the full path beginning with
    // "Canvas/". A missing object also gives false, so a negative check does not tell hidden from
    // absent.
    bool shown(const char* path) {
        hx::GameObject* canvas = engine->find("Canvas");
        hx::GameObject* o = canvas ? canvas->findChild(path) : nullptr;
        return o && o->activeInHierarchy();
    }
    bool tap(const char* path) { return engine->system<hx::UiSystem>().clickByPath(path); }
    hx::AdsLayer& ads() { return hx::AdsLayer::of(*engine); }
};

TEST_F(StartFlowTest, AFreshProfileIsAskedOnceAndNoAdIsRequestedBeforeAccepting) {
    // The process id in the name keeps test processes running side by side from sharing one
    // database.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("hexpop-start-flow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string error;
    auto store = hx::PreferenceStore::open(dir / "prefs.sqlite", &error);
    ASSERT_TRUE(store) << error;
    Prefs::install(std::move(store));
    // SetUp() has already launched on the memory store, so the scene is built again on top of the
    // file store just installed.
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
    // The same store is still installed, so this launch finds "firsttime" at 1.
    seconds(0.1f);
    EXPECT_FALSE(shown("ConcentPanel"));
    EXPECT_TRUE(shown("Startgame"));
    seconds(2.1f);
    EXPECT_FALSE(shown("Startgame"));
    // The engine is destroyed and the file store replaced before the folder is deleted, so nothing
    // still holds the database when its file goes.
    engine.reset();
    Prefs::useMemoryStore();
    std::filesystem::remove_all(dir);
}

TEST_F(StartFlowTest, TheLinksOpenTheirAddressesInTheBrowser) {
    std::vector<std::string> opened;
    hx::Browser::setLauncherForTesting([&](const std::vector<std::string>& argv) {
        // The last argument of the launch command is the address, whatever program and options
        // come before it.
        opened.push_back(argv.back());
        return true;
    });
    // Headless mode is switched off only once the recording launcher is in place, so a tap cannot
    // start a real browser.
    engine->setHeadless(false);
    seconds(0.1f);
    auto* flow = engine->findObjectOfType<startgame>();
    ASSERT_TRUE(flow);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/PrivacyPolicy"));
    // Accept closes the panel before Rate, which sits directly on the canvas, is tapped. It opens
    // no address itself, as the two-entry comparison below confirms.
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    ASSERT_TRUE(tap("Canvas/Rate"));
    EXPECT_EQ(opened, (std::vector<std::string>{flow->privacyPolicyUrl, flow->storeUrl}));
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
        // The countdown is given the bar object, and the image on that object is what fills.
        o.addComponent<loadingscreen>().countdownImage = bar.ref();
        return {&o, &fill};
    };
    auto [other, otherFill] = screen("Loading");
    auto [main, mainFill] = screen("MainLoading");
    // Half full after 2.5 s means a bar takes 5 s. The tolerance of 0.02 equals 0.1 s, or 6
    // frames.
    seconds(2.5f);
    EXPECT_NEAR(otherFill->fillAmount, 0.5f, 0.02f);
    // Brings the two new screens to 5.1 s, just past full.
    seconds(2.6f);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_FALSE(shown("TitleLoading"))
        << "the title's bar goes once full: it does not stand full and still under Play";
    // The bar is hidden by now, but findChild() still reaches inactive objects, so its final fill
    // can be read.
    EXPECT_FLOAT_EQ(engine->find("Canvas")->findChild("TitleLoading/Fill")->getComponent<hx::UiImage>()->fillAmount, 1);
    EXPECT_TRUE(main->activeSelf()) << "the main loading screen stays";
    EXPECT_FLOAT_EQ(mainFill->fillAmount, 1);
}

TEST_F(StartFlowTest, TheEffectsHolderAndTheAdsLiveOnAndComingBackMakesNoSecond) {
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    seconds(0.1f);
    // The raw address is kept to compare identity: after the scene change it must be the same
    // object, not an equal replacement.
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
    // Loading the start scene again must not leave a second holder, so the live objects carrying
    // the script are counted; each comparison adds 0 or 1.
    for (auto* o : engine->liveObjects()) count += o->getComponent<AdsScript>() != nullptr;
    EXPECT_EQ(count, 1);
}

TEST_F(StartFlowTest, InterstitialsComeAtTheirMomentsAndTheNextIsOrderedAfterEachShowing) {
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    AdsScript* glue = AdsScript::instance.get();
    ASSERT_TRUE(glue);
    // Nothing loaded yet: play goes on without an ad and nothing new is ordered.
    const auto before = ads().requests();
    // No frame has run since Accept, so the interstitial it ordered cannot have arrived yet.
    glue->CompletePanalAds();
    EXPECT_FALSE(ads().interstitialShowing());
    EXPECT_EQ(ads().requests(), before);

    // Two seconds are enough for the ordered ad to load, which the next line insists on before
    // play begins.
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
    // One showing came from the map and one from the failed level. The early call with nothing
    // loaded does not count.
    EXPECT_EQ(ads().interstitialsShown(), 2u);
}

TEST_F(StartFlowTest, ALevelChosenOnTheMapIsStoredAndItsStarsOpenTheNext) {
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    ASSERT_TRUE(tap("Canvas/PlayMain"));
    seconds(0.2f);
    // The result is ignored on purpose: whether an ad is up at this moment does not matter here,
    // it just must not stay open.
    tap("AdsCanvas/AdInterstitial/AdClose");
    auto* map = engine->findObjectOfType<hx::LevelMap>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->lastOpenLevel(), 1);
    EXPECT_TRUE(map->isLocked(2));
    auto* init = InitScriptName::InitScript::Instance.get();
    ASSERT_TRUE(init);
    // One entry more than there are levels, so a level number from 1 up to levelCount is a valid
    // index.
    EXPECT_EQ(init->targets.size(), std::size_t(map->levelCount) + 1);
    // Raises the event directly instead of tapping a level button; its listener is what writes
    // "OpenLevel".
    hx::LevelMap::levelSelected.raise(1);
    EXPECT_EQ(Prefs::getInt("OpenLevel"), 1);

    // The level is won with two stars (as the level end writes them), and the map comes back.
    Prefs::setInt("Level.001.StarsCount", 2);
    Prefs::setInt("Score1", 4200);
    engine->loadScene(1);
    seconds(0.1f);
    // The reload replaced the map scene, so the earlier pointer is stale and the map is looked up
    // again.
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
    seconds(0.1f);
    ASSERT_TRUE(tap("Canvas/ConcentPanel/Window/Accept"));
    seconds(2);
    ASSERT_TRUE(ads().bannerShown());
    engine->loadScene(2);
    seconds(0.1f);
    EXPECT_FALSE(ads().bannerShown()) << "the banner would cover the moves and the score";
    // Leaves time for an interstitial to load, since the dialog below can show only one that is
    // ready.
    seconds(2);
    hx::GameObject* canvas = engine->find("Canvas");
    ASSERT_TRUE(canvas);
    // Activating the dialog is the trigger itself: the ad is expected at once, before another
    // frame runs.
    canvas->findChild("MenuGameOver")->setActive(true);
    EXPECT_TRUE(ads().interstitialShowing()) << "a lost level shows the interstitial that is ready";
    tap("AdsCanvas/AdInterstitial/AdClose");
    // The first showing used up the loaded ad, so the next needs its own time to arrive.
    seconds(2);
    canvas->findChild("MenuComplete")->setActive(true);
    EXPECT_TRUE(ads().interstitialShowing()) << "so does a won one";
    EXPECT_EQ(ads().interstitialsShown(), 2u);
    engine->loadScene(1);
    seconds(0.1f);
    EXPECT_TRUE(ads().bannerShown()) << "back on the map the banner shows again";
}

} // namespace
