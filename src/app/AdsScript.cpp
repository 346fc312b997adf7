/*
 * Orders a banner and an interstitial once consent is stored, and offers the loaded interstitial
 * at set moments of play. Both the start hook and the consent panel lead to StartAds, which takes
 * effect once and hands the settings to the provider before the first orders. The public show
 * methods all funnel into showIfLoaded, which filters the creatives by place and orders a
 * replacement after a successful show. The stored house-ads switch is read again at each order and
 * show, and a per-scene marker object tells update when a new scene needs its banner and dialogs
 * set up.
 */
#include "app/AdsScript.h"

#include "app/LosePanalAds.h"
#include "app/adshow.h"
#include "core/ObjectNames.h"
#include "core/SceneNames.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/ads/AdsLayer.h"
#include "progress/PlayerKeys.h"

hx::Ref<AdsScript> AdsScript::instance;

namespace {
constexpr int kMaxLevels = 999;
} // namespace

// The ad objects, the started flag and the scene marker keep their defaults, so a copy begins
// unstarted and has to order its own ads.
AdsScript::AdsScript(const AdsScript& o)
    : ComponentOf(o), appId(o.appId), bannerUnitId(o.bannerUnitId), interstitialUnitId(o.interstitialUnitId),
      bannerCreatives(o.bannerCreatives), interstitialCreatives(o.interstitialCreatives), look(o.look),
      openRoundLevel(o.openRoundLevel) {}

bool AdsScript::ConsentGiven() {
    return hx::Prefs::getInt(PlayerKeys::firsttime, 0) != 0;
}

bool AdsScript::HouseAdsOn() {
    return hx::Prefs::getInt(PlayerKeys::HouseAds, 1) != 0;
}

void AdsScript::SetHouseAdsOn(bool on) {
    // Stored before applySwitch runs, because that method reads the switch back through
    // HouseAdsOn.
    hx::Prefs::setInt(PlayerKeys::HouseAds, on ? 1 : 0);
    hx::Prefs::save();
    if (AdsScript* ads = instance.get()) ads->applySwitch();
}

int AdsScript::LevelsWon() {
    int won = 0;
    // Counts levels with stars, not the highest one reached: stars on levels 1, 2 and 5 give 3.
    // Numbers above kMaxLevels are not looked at.
    for (int n = 1; n <= kMaxLevels; ++n)
        if (hx::Prefs::getInt(PlayerKeys::StarsKey(n), 0) > 0) ++won;
    return won;
}

void AdsScript::awake() {
    instance = this;
    // The topmost ancestor is the one kept across scene loads, so the whole tree holding this
    // object stays together.
    hx::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    gameObject().engine().dontDestroyOnLoad(*root);
}

void AdsScript::start() {
    if (ConsentGiven()) StartAds();
}

void AdsScript::StartAds() {
    if (started_ || !ConsentGiven() || !hx::AdsProvider::kBuilt) return; // a build without ads orders none
    started_ = true;
    // Taken from the store here, so the first later change of the switch is compared with the
    // state the ads started in.
    switchedOff_ = !HouseAdsOn();
    hx::AdsProvider::setBannerCreatives(bannerCreatives);
    hx::AdsProvider::setInterstitialCreatives(interstitialCreatives);
    hx::AdsProvider::setLook(look);
    hx::AdsProvider::setLevelsWon(LevelsWon());
    hx::AdsProvider::initialize(appId);
    RequestBanner();
    RequestInterstitial();
}

// The player's switch: off drops the ads on order and the banner; on orders them again.
void AdsScript::applySwitch() {
    const bool off = !HouseAdsOn();
    // Setting the switch to the value it already has must not throw away a loaded ad and order
    // another.
    if (off == switchedOff_) return;
    switchedOff_ = off;
    if (!started_) return;
    if (off) {
        bannerView.reset();
        interstitial.reset();
    } else {
        RequestBanner();
        RequestInterstitial();
    }
}

void AdsScript::RequestBanner() {
    // Checked here as well because other behaviours can ask for ads directly, before consent or
    // with the switch off.
    if (!started_ || !HouseAdsOn()) return;
    bannerView = std::make_unique<hx::BannerView>(bannerUnitId, hx::AdSize::Banner, hx::AdPosition::Top);
    // A banner ordered during a level starts hidden; sceneChanged shows it once another scene is
    // up.
    if (gameObject().engine().sceneName() == SceneNames::Game) bannerView->Hide();
    bannerView->LoadAd(hx::AdRequest{});
}

void AdsScript::RequestInterstitial() {
    if (!started_ || !HouseAdsOn()) return;
    hx::AdsProvider::setLevelsWon(LevelsWon());
    interstitial = std::make_unique<hx::InterstitialAd>(interstitialUnitId);
    interstitial->LoadAd(hx::AdRequest{});
}

// The level ads lead to the map, so they keep out of a level under way; the boost ad leads to the
// boost shop, which only a level under way has; the round-levels ad waits for an open round level.
bool AdsScript::fits(const hx::AdCreative& creative, Place where) const {
    // After this line only Level and Map remain. In a level, an ad with no action or with "boosts"
    // passes; on the map "boosts" is refused, and "round" needs openRoundLevel to give a number
    // above 0.
    if (where == Place::Here) where = gameObject().engine().sceneName() == SceneNames::Game ? Place::Level : Place::Map;
    if (creative.action == "boosts") return where == Place::Level;
    if (where == Place::Level) return creative.action.empty();
    if (creative.action == "round") return openRoundLevel && openRoundLevel() > 0;
    return true;
}

void AdsScript::showIfLoaded(std::string_view moment, Place where) {
    if (!HouseAdsOn()) return;
    hx::AdsProvider::setLevelsWon(LevelsWon());
    if (!interstitial || !interstitial->IsLoaded()) return;
    hx::AdsLayer& layer = hx::AdsLayer::of(gameObject().engine());
    if (layer.interstitialShowing()) return; // one at a time
    // The layer gets the test rather than a chosen ad. If it shows nothing, the loaded
    // interstitial stays for the next moment, and neither the event nor a new order follows.
    const bool shown =
        layer.show(interstitial->ad(), [this, where](const hx::AdCreative& c) { return fits(c, where); });
    if (!shown) return;
    gameObject().engine().events().add("ad_moment", {{"moment", std::string(moment)}});
    RequestInterstitial();
}

void AdsScript::ShowInterstitial() {
    showIfLoaded("ShowInterstitial", Place::Here);
}
void AdsScript::SelectionSceneAds() {
    showIfLoaded("SelectionSceneAds", Place::Map);
}
void AdsScript::CompletePanalAds(Place where) {
    showIfLoaded("CompletePanalAds", where);
}
void AdsScript::FailPanalAds() {
    showIfLoaded("FailPanalAds", Place::Map);
}
void AdsScript::PausePanalAds() {
    showIfLoaded("PausePanalAds", Place::Here);
}

bool AdsScript::call(std::string_view op) {
    if (op == "ShowInterstitial")
        ShowInterstitial();
    else if (op == "PausePanalAds")
        PausePanalAds();
    else if (op == "RequestInterstitial")
        RequestInterstitial();
    else
        return false;
    return true;
}

void AdsScript::update() {
    // The marker dies with its scene, so this fires on the first update after a scene load.
    if (!sceneMarker_.alive()) sceneChanged();
}

// Once per scene: the banner stays out of the level, where it would cover the moves and the score, and
// the level's end dialogs get their ad triggers.
void AdsScript::sceneChanged() {
    hx::Engine& e = gameObject().engine();
    // Replaced before any early return below; otherwise a scene without a level would repeat this
    // work every frame.
    sceneMarker_ = e.create("AdsSceneMarker").ref();
    const bool inLevel = e.sceneName() == SceneNames::Game;
    if (bannerView) {
        if (inLevel)
            bannerView->Hide();
        else
            bannerView->Show();
    }
    if (!inLevel) return;
    hx::GameObject* canvas = e.find(ObjectNames::Canvas);
    if (!canvas) return;
    // The component check keeps a dialog from getting a second trigger, which would ask for an ad
    // twice per opening.
    if (hx::GameObject* win = canvas->findChild(ObjectNames::MenuComplete); win && !win->getComponent<adshow>())
        win->addComponent<adshow>();
    if (hx::GameObject* lost = canvas->findChild(ObjectNames::MenuGameOver);
        lost && !lost->getComponent<LosePanalAds>())
        lost->addComponent<LosePanalAds>();
}
