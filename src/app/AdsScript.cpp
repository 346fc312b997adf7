/*
 * Drives the banner and interstitial ads behind one consent check. The object survives scene
 * loads, starts the ads once consent is stored, and detects a new scene by the death of a marker
 * object it made in the previous one. The dialog hooks all end in showIfLoaded, which shows an ad
 * only if one is ready and then orders the next.
 */
#include "app/AdsScript.h"

#include "app/LosePanalAds.h"
#include "app/adshow.h"
#include "core/ObjectNames.h"
#include "core/SceneNames.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "progress/PlayerKeys.h"

hx::Ref<AdsScript> AdsScript::instance;

// The live ads are held by unique_ptr and stay with the source; the copy also begins with started_
// false and no scene marker, so it has to start its own ads.
AdsScript::AdsScript(const AdsScript& o)
    : ComponentOf(o), appId(o.appId), bannerUnitId(o.bannerUnitId), interstitialUnitId(o.interstitialUnitId),
      bannerCreatives(o.bannerCreatives), interstitialCreatives(o.interstitialCreatives) {}

bool AdsScript::ConsentGiven() {
    return hx::Prefs::getInt(PlayerKeys::firsttime, 0) != 0;
}

void AdsScript::awake() {
    instance = this;
    // The component may sit on a child, so the topmost parent is what gets kept across scene
    // loads.
    hx::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    gameObject().engine().dontDestroyOnLoad(*root);
}

void AdsScript::start() {
    if (ConsentGiven()) StartAds();
}

void AdsScript::StartAds() {
    // Without consent this returns before started_ is set, so a later call can still start the
    // ads; once they have started, further calls do nothing.
    if (started_ || !ConsentGiven()) return;
    started_ = true;
    hx::AdsProvider::setBannerCreatives(bannerCreatives);
    hx::AdsProvider::setInterstitialCreatives(interstitialCreatives);
    hx::AdsProvider::initialize(appId);
    RequestBanner();
    RequestInterstitial();
}

void AdsScript::RequestBanner() {
    if (!ConsentGiven()) return;
    bannerView = std::make_unique<hx::BannerView>(bannerUnitId, hx::AdSize::Banner, hx::AdPosition::Top);
    if (gameObject().engine().sceneName() == SceneNames::Game) bannerView->Hide();
    bannerView->LoadAd(hx::AdRequest{});
}

void AdsScript::RequestInterstitial() {
    if (!ConsentGiven()) return;
    interstitial = std::make_unique<hx::InterstitialAd>(interstitialUnitId);
    interstitial->LoadAd(hx::AdRequest{});
}

void AdsScript::showIfLoaded(std::string_view moment) {
    if (!interstitial || !interstitial->IsLoaded()) return;
    gameObject().engine().events().add("ad_moment", {{"moment", std::string(moment)}});
    interstitial->Show();
    RequestInterstitial();
}

void AdsScript::ShowInterstitial() {
    showIfLoaded("ShowInterstitial");
}
void AdsScript::SelectionSceneAds() {
    showIfLoaded("SelectionSceneAds");
}
void AdsScript::CompletePanalAds() {
    showIfLoaded("CompletePanalAds");
}
void AdsScript::FailPanalAds() {
    showIfLoaded("FailPanalAds");
}
void AdsScript::PausePanalAds() {
    showIfLoaded("PausePanalAds");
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
    if (!sceneMarker_.alive()) sceneChanged();
}

// Once per scene: the banner stays out of the level, where it would cover the moves and the score, and
// the level's end dialogs get their ad triggers.
void AdsScript::sceneChanged() {
    hx::Engine& e = gameObject().engine();
    // Without a fresh marker in the new scene, update would take every following frame for a scene
    // change.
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
    // The component check keeps a dialog that already carries its trigger from getting a second
    // one.
    if (hx::GameObject* win = canvas->findChild(ObjectNames::MenuComplete); win && !win->getComponent<adshow>())
        win->addComponent<adshow>();
    if (hx::GameObject* lost = canvas->findChild(ObjectNames::MenuGameOver);
        lost && !lost->getComponent<LosePanalAds>())
        lost->addComponent<LosePanalAds>();
}
