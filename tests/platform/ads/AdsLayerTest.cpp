/*
 * Drives the ads layer through loading, showing, closing and the limits on interstitials, with
 * time passing only when a test runs frames. Requests go through ad objects, settings through the
 * static AdsProvider, and results are read back from the ad, the layer or the canvas. An ad has to
 * be requested, given frames to load and then shown, in that order, and the provider must be
 * initialised before a request can fill. Provider settings are shared by all tests, so the fixture
 * resets them on both sides of each one.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ads/AdUnits.h"
#include "platform/ads/AdsLayer.h"
#include "platform/ads/AdsProvider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace {

using hx::AdsProvider;

struct AdsLayerTest : ::testing::Test {
    hx::Engine engine;
    void SetUp() override {
        AdsProvider::reset();
        // Most tests here are about loading and showing: the player has won and the cap is open.
        AdsProvider::setLevelsWon(1);
        // With no interval to wait out, the tests that keep this setting depend on the load time
        // alone.
        AdsProvider::setInterstitialIntervalSeconds(0);
        AdsProvider::setInterstitialCreatives({{"ad_boosts", "Boost your shots!", ""}, {"ad_map", "Levels", ""}});
        AdsProvider::setBannerCreatives({{"ad_banner_levels", "New levels", ""}});
        AdsProvider::setLoadSeconds(0.5f);
        engine.system<hx::UiSystem>();
    }
    void TearDown() override { AdsProvider::reset(); }
    void seconds(float s) {
        // Rounds to whole frames of a sixtieth of a second: 0.25 s gives int(15.5), so 15 frames.
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) engine.frame(1.f / 60);
    }
    hx::AdsLayer& layer() { return hx::AdsLayer::of(engine); }
};

TEST_F(AdsLayerTest, AnInterstitialLoadsAfterItsLoadTimeAndShowsUntilClosed) {
    AdsProvider::initialize("app");
    hx::InterstitialAd ad("unit");
    ad.LoadAd({});
    // Half of the 0.5 s load time. The later half second brings the total to 0.75 s, past the
    // load.
    seconds(0.25f);
    EXPECT_FALSE(ad.IsLoaded()) << "a load takes its time";
    ad.Show();
    EXPECT_FALSE(layer().interstitialShowing()) << "an ad that has not loaded is not shown";
    seconds(0.5f);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    EXPECT_TRUE(layer().interstitialShowing());
    EXPECT_FALSE(ad.IsLoaded()) << "shown once";
    // The close button works at once, with no wait.
    EXPECT_TRUE(engine.system<hx::UiSystem>().clickByPath("AdsCanvas/AdInterstitial/AdClose"));
    EXPECT_FALSE(layer().interstitialShowing());
    EXPECT_TRUE(ad.WasShown());
    ad.Show();
    EXPECT_FALSE(layer().interstitialShowing()) << "an interstitial is shown only once";

    // The back key closes one as well.
    hx::InterstitialAd next("unit");
    next.LoadAd({});
    seconds(1);
    next.Show();
    ASSERT_TRUE(layer().interstitialShowing());
    // The key goes down before the frame so that the frame can see it. Input is fed through static
    // calls that do not belong to this engine, so the press is ended and the key released before
    // the next test.
    hx::Input::feedKeyDown(hx::Key::Escape);
    engine.frame(1.f / 60);
    hx::Input::endFrame();
    hx::Input::feedKeyUp(hx::Key::Escape);
    EXPECT_FALSE(layer().interstitialShowing());
}

TEST_F(AdsLayerTest, NothingLoadsBeforeTheProviderIsInitialisedOrWhenAdsAreOff) {
    hx::InterstitialAd early("unit");
    early.LoadAd({});
    // Four times the load time, so a missing ad here means the request is being held back and is
    // not just slow.
    seconds(2);
    EXPECT_FALSE(early.IsLoaded());
    AdsProvider::initialize("app");
    seconds(1);
    EXPECT_TRUE(early.IsLoaded()) << "a request waits for the account, then loads";

    // Switched off after initialising, so it is this switch and not a missing account that stops
    // both kinds of ad.
    AdsProvider::setEnabled(false);
    hx::InterstitialAd off("unit");
    off.LoadAd({});
    hx::BannerView banner("banner", hx::AdSize::Banner, hx::AdPosition::Top);
    banner.LoadAd({});
    seconds(2);
    EXPECT_FALSE(off.IsLoaded());
    EXPECT_FALSE(banner.IsShown());
    EXPECT_FALSE(layer().bannerShown());
}

TEST_F(AdsLayerTest, TheBannerShowsOnceLoadedSurvivesSceneLoadsAndCanBeHidden) {
    engine.registerScene(0, "a", [](hx::Engine& e) { e.create("A"); });
    engine.registerScene(1, "b", [](hx::Engine& e) { e.create("B"); });
    engine.loadSceneNow(0);
    AdsProvider::initialize("app");
    hx::BannerView banner("banner", hx::AdSize::Banner, hx::AdPosition::Top);
    banner.LoadAd({});
    seconds(1);
    EXPECT_TRUE(banner.IsShown());
    // The change of scene is only requested here; the six frames that follow let it take place.
    // The first scene was loaded at once with loadSceneNow.
    engine.loadScene(1);
    seconds(0.1f);
    EXPECT_TRUE(layer().bannerShown()) << "the ads canvas is kept across scene loads";
    // Hiding keeps the loaded banner: Show brings it back without another LoadAd.
    banner.Hide();
    EXPECT_FALSE(layer().bannerShown());
    banner.Show();
    EXPECT_TRUE(layer().bannerShown());
}

TEST_F(AdsLayerTest, ArtThatCannotBeFetchedFailsTheLoad) {
    AdsProvider::setInterstitialCreatives({{"no_such_art", "", ""}});
    AdsProvider::initialize("app");
    hx::InterstitialAd ad("unit");
    ad.LoadAd({});
    // Twice the load time, so the ad has failed and is not still loading.
    seconds(1);
    EXPECT_FALSE(ad.IsLoaded());
    ad.Show();
    EXPECT_FALSE(layer().interstitialShowing());
}

// The provider's cap: no interstitial fills before the player has won enough levels, then at most one
// every interval of play, counted from the start of the run and then from the last one shown.
TEST_F(AdsLayerTest, InterstitialsWaitForTheFirstWinThenComeAtMostOnceAnInterval) {
    // Drops the fixture's open limits so that the provider's own defaults can be read.
    AdsProvider::reset();
    EXPECT_EQ(AdsProvider::winsBeforeInterstitials(), 1) << "by default none before the first won level";
    EXPECT_FLOAT_EQ(AdsProvider::interstitialIntervalSeconds(), 180) << "and one every three minutes";
    struct Case {
        int winsBefore;
        float interval;
    };
    // The cases are the defaults (1 win, 180 s), a higher win count with a short interval, and no
    // wins needed at all.
    for (const Case c :
         {Case{AdsProvider::kDefaultWinsBeforeInterstitials, AdsProvider::kDefaultInterstitialIntervalSeconds},
          Case{3, 20}, Case{0, 5}}) {
        SCOPED_TRACE(std::to_string(c.winsBefore) + " wins, " + std::to_string(c.interval) + " s");
        // A new engine for each case starts the count of play time afresh, so time run in one case
        // cannot help the next.
        hx::Engine fresh;
        fresh.system<hx::UiSystem>();
        auto run = [&](float s) {
            for (int i = 0; i < int(s * 60 + 0.5f); ++i) fresh.frame(1.f / 60);
        };
        AdsProvider::reset();
        AdsProvider::setInterstitialCreatives({{"ad_boosts", "Boost your shots!"}});
        AdsProvider::setLoadSeconds(0.5f);
        AdsProvider::setWinsBeforeInterstitials(c.winsBefore);
        AdsProvider::setInterstitialIntervalSeconds(c.interval);
        AdsProvider::initialize("app");
        auto* layer = &hx::AdsLayer::of(fresh);
        {
            // This ad lives only in the inner block, so it is gone before the next one is
            // requested.
            hx::InterstitialAd ad("unit");
            ad.LoadAd({});
            // One win short of the limit. With a limit of 0 this gives -1, and the check for a
            // held-back ad is skipped because no win is needed.
            AdsProvider::setLevelsWon(c.winsBefore - 1);
            run(c.interval + 2);
            if (c.winsBefore > 0) {
                EXPECT_FALSE(ad.IsLoaded()) << "one win short: nothing fills, however long the wait";
                AdsProvider::setLevelsWon(c.winsBefore);
                // Six frames are fewer than the 0.5 s load time, so the ad must become ready on
                // the win itself, without a new load starting then.
                run(0.1f);
            }
            ASSERT_TRUE(ad.IsLoaded()) << "enough wins and the interval since the start has passed";
            ad.Show();
            ASSERT_TRUE(layer->interstitialShowing());
            layer->closeInterstitial();
        }
        hx::InterstitialAd next("unit");
        next.LoadAd({});
        // Stops one second short of the interval; the 1.2 s run afterwards ends 0.2 s past it. For
        // 20 s that is 19 s without an ad, then one by 20.2 s.
        run(c.interval - 1);
        EXPECT_FALSE(next.IsLoaded()) << "the next one waits for the interval after the last showing";
        run(1.2f);
        EXPECT_TRUE(next.IsLoaded());
        EXPECT_EQ(layer->interstitialsShown(), 1u);
    }
    // A run starts with the interval to wait, even for a player who has long won.
    hx::Engine fresh;
    // Brings back the default limits of 1 win and 180 s in place of the last case's 0 and 5, so
    // four wins are more than enough and only the time is left to wait for.
    AdsProvider::reset();
    AdsProvider::setInterstitialCreatives({{"ad_boosts", "Boost your shots!"}});
    AdsProvider::setLevelsWon(4);
    AdsProvider::initialize("app");
    hx::InterstitialAd early("unit");
    early.LoadAd({});
    // 170 s of play is 10 s short of the interval; the 11 s after it make 181 s.
    for (int i = 0; i < 60 * 170; ++i) fresh.frame(1.f / 60);
    EXPECT_FALSE(early.IsLoaded()) << "not in the first three minutes of play";
    for (int i = 0; i < 60 * 11; ++i) fresh.frame(1.f / 60);
    EXPECT_TRUE(early.IsLoaded());
}

// At its moment an ad shows the first house ad (from its own on) that fits; its button closes it and
// hands the ad's action to the game.
TEST_F(AdsLayerTest, TheAdThatFitsIsShownAndItsButtonCarriesOutItsAction) {
    // The order matters: the ad's own creative is the map one, so showing the boosts one proves
    // that the layer moved on to a later entry.
    AdsProvider::setInterstitialCreatives(
        {{"ad_map", "Levels", "", "map", "Play!"}, {"ad_boosts", "Boosts", "", "boosts", "Get a boost"}});
    std::vector<std::string> actions;
    // The handler holds a reference to the local vector, so it must not be called once this test
    // has ended.
    AdsProvider::setActionHandler([&](const std::string& a) { actions.push_back(a); });
    AdsProvider::initialize("app");
    auto wordsOf = [&](const char* path) {
        return engine.find("AdsCanvas")->findChild(path)->getComponent<hx::UiText>()->text;
    };
    hx::InterstitialAd ad("unit");
    ad.LoadAd({});
    seconds(1);
    ASSERT_TRUE(ad.IsLoaded());
    // The predicate is asked about the creatives when the ad is to be shown, not when it loads. A
    // refusal leaves the ad unused, so the same one can be offered again below.
    EXPECT_FALSE(layer().show(ad.ad(), [](const hx::AdCreative&) { return false; })) << "nothing fits: nothing shows";
    EXPECT_TRUE(ad.IsLoaded()) << "and the ad stays ready";
    ASSERT_TRUE(layer().show(ad.ad(), [](const hx::AdCreative& c) { return c.action == "boosts"; }));
    EXPECT_EQ(wordsOf("AdInterstitial/Card/Headline"), "Boosts");
    EXPECT_EQ(wordsOf("AdInterstitial/Card/AdAction/Label"), "Get a boost");
    ASSERT_TRUE(engine.system<hx::UiSystem>().clickByPath("AdsCanvas/AdInterstitial/Card/AdAction"));
    EXPECT_FALSE(layer().interstitialShowing());
    // The handler receives the action of the creative that was shown, not that of the ad's own
    // first choice.
    EXPECT_EQ(actions, std::vector<std::string>{"boosts"});

    // The close button closes and does nothing more.
    hx::InterstitialAd next("unit");
    next.LoadAd({});
    seconds(1);
    // Without a predicate the ad is shown with no test of what fits.
    ASSERT_TRUE(layer().show(next.ad()));
    ASSERT_TRUE(engine.system<hx::UiSystem>().clickByPath("AdsCanvas/AdInterstitial/AdClose"));
    // Still the single action from the button press earlier in this test.
    EXPECT_EQ(actions.size(), 1u);
}

} // namespace
