#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ads/AdUnits.h"
#include "platform/ads/AdsProvider.h"

// The advertising glue: one banner at the top of the screen and full-screen interstitials, all house
// ads made from the game's own art. Its object is created in the start scene, loaded once, and kept
// across scene loads; the dialogs and the small trigger behaviours call it through `instance`.
//
// No ad is requested before the player has accepted the privacy terms on the start screen: until then
// every request is dropped, and accepting starts the ads (StartAds).
class AdsScript : public hx::ComponentOf<AdsScript, hx::Behaviour> {
public:
    static hx::Ref<AdsScript> instance;

    // Settings: the advertising account and units, and the house ads shown.
    std::string appId = "hexpop-house-ads";
    std::string bannerUnitId = "hexpop-banner-top";
    std::string interstitialUnitId = "hexpop-interstitial";
    std::vector<hx::AdCreative> bannerCreatives, interstitialCreatives;

    std::unique_ptr<hx::BannerView> bannerView;
    std::unique_ptr<hx::InterstitialAd> interstitial;

    AdsScript() = default;
    AdsScript(const AdsScript& o); // copies the settings, never the ads

    // Whether the player has accepted the privacy terms (the stored "firsttime").
    static bool ConsentGiven();

    // Initialises the provider and orders the banner and the first interstitial (once consent is given).
    void StartAds();
    void RequestBanner();
    void RequestInterstitial();
    // All alike: show the interstitial if it has loaded, then order the next one; else nothing.
    void ShowInterstitial();
    void SelectionSceneAds();
    void CompletePanalAds();
    void FailPanalAds();
    void PausePanalAds();

    bool call(std::string_view operation) override;
    void awake() override;
    void start() override;
    void update() override;

private:
    void showIfLoaded(std::string_view moment);
    void sceneChanged();
    bool started_ = false;
    hx::ObjectRef sceneMarker_; // an object of the current scene: gone once another scene has loaded
};
