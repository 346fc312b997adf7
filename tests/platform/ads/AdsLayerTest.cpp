/*
 * Takes interstitials and banners from request to display and back, using invented creatives and a
 * load time of half a second. An ad is requested, becomes loaded as frames pass, and is then shown
 * through the AdsLayer, which the tests ask what is on screen. AdsProvider is used through static
 * calls and its settings are shared by the ads, so the fixture resets it around each test. Time is
 * passed by running engine frames, not by sleeping.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ads/AdUnits.h"
#include "platform/ads/AdsLayer.h"
#include "platform/ads/AdsProvider.h"
#include "platform/ui/UiSystem.h"

namespace {

using hx::AdsProvider;

struct AdsLayerTest : ::testing::Test {
    hx::Engine engine;
    void SetUp() override {
        AdsProvider::reset();
        AdsProvider::setInterstitialCreatives({{"ad_boosts", "Boost your shots!", ""}, {"ad_map", "Levels", ""}});
        AdsProvider::setBannerCreatives({{"ad_banner_levels", "New levels", ""}});
        AdsProvider::setLoadSeconds(0.5f);
        engine.system<hx::UiSystem>();
    }
    // Members are destroyed after TearDown, so the engine is still alive during this reset.
    void TearDown() override { AdsProvider::reset(); }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame instead of cutting off: 0.25 s is 15 frames
        // and 0.1 s is 6.
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) engine.frame(1.f / 60);
    }
    hx::AdsLayer& layer() { return hx::AdsLayer::of(engine); }
};

TEST_F(AdsLayerTest, AnInterstitialLoadsAfterItsLoadTimeAndShowsUntilClosed) {
    AdsProvider::initialize("app");
    hx::InterstitialAd ad("unit");
    ad.LoadAd({});
    seconds(0.25f);
    EXPECT_FALSE(ad.IsLoaded()) << "a load takes its time";
    // This early call is not queued. If it were, the ad would already have been shown by the time
    // it loads, and IsLoaded below would be false.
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
    // The key must be down before the frame in which the ad reacts to it. Input is static, so the
    // key is released again and not left held for the next test.
    hx::Input::feedKeyDown(hx::Key::Escape);
    engine.frame(1.f / 60);
    hx::Input::endFrame();
    hx::Input::feedKeyUp(hx::Key::Escape);
    EXPECT_FALSE(layer().interstitialShowing());
}

TEST_F(AdsLayerTest, NothingLoadsBeforeTheProviderIsInitialisedOrWhenAdsAreOff) {
    hx::InterstitialAd early("unit");
    early.LoadAd({});
    seconds(2);
    EXPECT_FALSE(early.IsLoaded());
    AdsProvider::initialize("app");
    // LoadAd is not called again: the request made before initialize is still waiting and is
    // served now.
    seconds(1);
    EXPECT_TRUE(early.IsLoaded()) << "a request waits for the account, then loads";

    // The provider is already initialised here, so the switch alone is what keeps both ads from
    // loading.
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
    engine.loadScene(1);
    seconds(0.1f);
    EXPECT_TRUE(layer().bannerShown()) << "the ads canvas is kept across scene loads";
    // Hiding keeps the loaded banner, so Show brings it back without another LoadAd.
    banner.Hide();
    EXPECT_FALSE(layer().bannerShown());
    banner.Show();
    EXPECT_TRUE(layer().bannerShown());
}

TEST_F(AdsLayerTest, ArtThatCannotBeFetchedFailsTheLoad) {
    // This replaces the fixture's list, leaving the unknown art as the only creative to pick.
    AdsProvider::setInterstitialCreatives({{"no_such_art", "", ""}});
    AdsProvider::initialize("app");
    hx::InterstitialAd ad("unit");
    ad.LoadAd({});
    // One second is twice the load time, so an ad still not loaded has failed and is not merely
    // late.
    seconds(1);
    EXPECT_FALSE(ad.IsLoaded());
    ad.Show();
    EXPECT_FALSE(layer().interstitialShowing());
}

} // namespace
