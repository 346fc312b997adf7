#pragma once
#include <functional>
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
// every request is dropped, and accepting starts the ads (StartAds). The player can turn the house
// ads off in the settings (stored under "HouseAds"); how often one is ready is the provider's cap.
class AdsScript : public hx::ComponentOf<AdsScript, hx::Behaviour> {
public:
    static hx::Ref<AdsScript> instance;

    // Where the player will be when an interstitial shows: what is on screen now (`Here`), a level
    // under way (`Level`: the one being started, or going on after the offer of more moves), or the
    // map (`Map`: on it, on the way to it, or at a level's end). It picks the house ad that fits.
    enum class Place { Here, Level, Map };

    // Settings: the advertising account and units, and the house ads shown.
    std::string appId = "hexpop-house-ads";
    std::string bannerUnitId = "hexpop-banner-top";
    std::string interstitialUnitId = "hexpop-interstitial";
    std::vector<hx::AdCreative> bannerCreatives, interstitialCreatives;
    hx::AdLook look; // the ads' frame: the banner's mark, the interstitial's buttons
    // The level the round-levels ad leads to, or 0 while the player has none open (the scenes fill
    // it in; without it that ad is never shown).
    std::function<int()> openRoundLevel;

    std::unique_ptr<hx::BannerView> bannerView;
    std::unique_ptr<hx::InterstitialAd> interstitial;

    AdsScript() = default;
    AdsScript(const AdsScript& o); // copies the settings, never the ads

    // Whether the player has accepted the privacy terms (the stored "firsttime").
    static bool ConsentGiven();
    // The player's switch in the settings (stored "HouseAds", on unless turned off).
    static bool HouseAdsOn();
    static void SetHouseAdsOn(bool on);
    // The levels with a star stored: what the provider's cap counts as won.
    static int LevelsWon();

    // Initialises the provider and orders the banner and the first interstitial (once consent is given).
    void StartAds();
    void RequestBanner();
    void RequestInterstitial();
    // All alike: show the interstitial if it has loaded, then order the next one; else nothing.
    void ShowInterstitial();
    void SelectionSceneAds();
    void CompletePanalAds(Place where = Place::Here);
    void FailPanalAds();
    void PausePanalAds();

    bool call(std::string_view operation) override;
    void awake() override;
    void start() override;
    void update() override;

private:
    void showIfLoaded(std::string_view moment, Place where);
    bool fits(const hx::AdCreative& creative, Place where) const;
    void sceneChanged();
    void applySwitch();
    bool started_ = false;
    bool switchedOff_ = false;  // the player's switch as last applied
    hx::ObjectRef sceneMarker_; // an object of the current scene: gone once another scene has loaded
};
