#include "progress/GameSeams.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Unfinished.h"
#include "platform/ui/UiSystem.h"

namespace GameSeams {

namespace {

// A boost bought for the launcher ball is lost without the ball's SetBoost: logged.
void applyBoostDefault(int boostType) {
    UNFINISHED("applyBoostToCatapultBall", {{"boostType", boostType}});
}

// Subscribing happens on every enable and disable; with no map component no level is ever selected, so
// nothing is lost and nothing is logged.
void subscribeDefault(const void*, std::function<void(int)>) {
    UNFINISHED("subscribeLevelSelected");
}

void unsubscribeDefault(const void*) {
    UNFINISHED("unsubscribeLevelSelected");
}

// The engine's interface hit test, so a touch on a button never also counts as a touch on the game.
bool pointerOverUiDefault() {
    return hx::UiSystem::isPrimaryPointerOverUi();
}

// The player's tap on the next ball is lost without the controller's swap: logged.
void changeBoostDefault() {
    UNFINISHED("changeBoost", {});
}

// Without an ad layer there is nothing to load or show; no action is lost, so nothing is logged.
void requestInterstitialDefault() {
    UNFINISHED("requestInterstitial");
}

void completePanelAdsDefault() {
    UNFINISHED("completePanelAds");
}

} // namespace

std::function<void(int)> applyBoostToCatapultBall = applyBoostDefault;
std::function<void(const void*, std::function<void(int)>)> subscribeLevelSelected = subscribeDefault;
std::function<void(const void*)> unsubscribeLevelSelected = unsubscribeDefault;
std::function<bool()> pointerOverUi = pointerOverUiDefault;
std::function<void()> changeBoost = changeBoostDefault;
std::function<void()> requestInterstitial = requestInterstitialDefault;
std::function<void()> completePanelAds = completePanelAdsDefault;

void resetToDefaults() {
    applyBoostToCatapultBall = applyBoostDefault;
    subscribeLevelSelected = subscribeDefault;
    unsubscribeLevelSelected = unsubscribeDefault;
    pointerOverUi = pointerOverUiDefault;
    changeBoost = changeBoostDefault;
    requestInterstitial = requestInterstitialDefault;
    completePanelAds = completePanelAdsDefault;
}

} // namespace GameSeams
