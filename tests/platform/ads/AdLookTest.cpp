/*
 * Checks that the look and the creatives handed to the static AdsProvider turn up as text and
 * sprites on the ads canvas. The fixture opens the win and interval limits and steps an engine by
 * hand; the test sets the look and creatives, initialises the provider, requests its ads, runs
 * frames until they are loaded, and reads the resulting objects by path.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ads/AdUnits.h"
#include "platform/ads/AdsLayer.h"
#include "platform/ads/AdsProvider.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

// The ads' frame and words are the game's: the layer shows the look and creatives it is handed.
namespace {

using hx::AdsProvider;

struct AdLookTest : ::testing::Test {
    hx::Engine engine;
    void SetUp() override {
        AdsProvider::reset();
        AdsProvider::setLevelsWon(1);
        AdsProvider::setInterstitialIntervalSeconds(0);
        AdsProvider::setLoadSeconds(0.1f);
        engine.system<hx::UiSystem>();
    }
    void TearDown() override { AdsProvider::reset(); }
    void seconds(float s) {
        // Adding a half before the cast rounds to the nearest frame: 0.5 s gives int(30.5), so 30
        // frames, well past the 0.1 s load time.
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) engine.frame(1.f / 60);
    }
    // The canvas is used unchecked, so it must exist before a path is looked up.
    hx::GameObject* at(const char* path) { return engine.find("AdsCanvas")->findChild(path); }
    std::string words(const char* path) { return at(path)->getComponent<hx::UiText>()->text; }
    std::string art(const char* path) { return at(path)->getComponent<hx::UiImage>()->sprite; }
};

TEST_F(AdLookTest, TheLayerShowsTheLookAndWordsItIsGiven) {
    AdsProvider::setLook({"Werbung", "button_blue", "icon_x"});
    AdsProvider::setBannerCreatives({{"ad_banner_levels", "Banner words"}});
    // The first ad takes the creative with a button; the second takes the one that leaves its
    // action and button words blank.
    AdsProvider::setInterstitialCreatives({{"ad_map", "Head", "Line", "map", "Go!"}, {"ad_boosts", "Quiet", ""}});
    AdsProvider::initialize("app");
    hx::BannerView banner("b", hx::AdSize::Banner, hx::AdPosition::Top);
    banner.LoadAd({});
    hx::InterstitialAd first("i"), second("i");
    first.LoadAd({});
    second.LoadAd({});
    seconds(0.5f);
    ASSERT_TRUE(banner.IsShown());
    EXPECT_EQ(words("AdBanner/AdBadge/Label"), "Werbung");
    EXPECT_EQ(words("AdBanner/Headline"), "Banner words");
    ASSERT_TRUE(first.IsLoaded());
    first.Show();
    EXPECT_EQ(art("AdInterstitial/Card/AdAction"), "button_blue");
    EXPECT_EQ(art("AdInterstitial/AdClose"), "icon_x");
    EXPECT_EQ(words("AdInterstitial/Card/Headline"), "Head");
    EXPECT_EQ(words("AdInterstitial/Card/AdAction/Label"), "Go!");
    hx::AdsLayer::of(engine).closeInterstitial();
    ASSERT_TRUE(second.IsLoaded());
    second.Show();
    EXPECT_EQ(words("AdInterstitial/Card/Headline"), "Quiet");
    EXPECT_EQ(words("AdInterstitial/Card/AdAction/Label"), "") << "no words of the layer's own on the button";
}

} // namespace
