#include "progress/GameSeams.h"

#include <string>

#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

namespace GameSeams {

namespace {

void noteUnowned(std::string_view hook, nlohmann::json fields = nlohmann::json::object()) {
    if (auto* engine = hx::Engine::currentOrNull()) {
        fields["hook"] = std::string(hook);
        engine->events().add("seam", std::move(fields));
    }
}

void applyBoostDefault(int boostType) {
    noteUnowned("applyBoostToCatapultBall", {{"boostType", boostType}});
}

// Subscribing happens on every enable and disable; with no map component there is nothing to note.
void subscribeDefault(const void*, std::function<void(int)>) {}

void unsubscribeDefault(const void*) {}

bool pointerOverUiDefault() {
    return hx::UiSystem::isPrimaryPointerOverUi();
}

void changeBoostDefault() {
    noteUnowned("changeBoost");
}

// Without an ad layer there is nothing to load or show; no action is lost, so nothing is noted.
void requestInterstitialDefault() {}

void completePanelAdsDefault() {}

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
