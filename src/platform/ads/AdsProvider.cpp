/*
 * Keeps the settings of the house ads in one process-wide record that the static methods read and
 * write. It loads nothing itself: AdsLayer reads the switches, creative lists and load time from
 * here as it works.
 */
#include "platform/ads/AdsProvider.h"

namespace hx {

namespace {
struct State {
    bool enabled = true;
    bool initialized = false;
    std::string appId;
    std::vector<AdCreative> banners, interstitials;
    float loadSeconds = 0.8f;
};
State& state() {
    // Built on first use, so it is ready even for calls made during static initialization.
    static State s;
    return s;
}
} // namespace

void AdsProvider::setEnabled(bool enabled) {
    state().enabled = enabled;
}
bool AdsProvider::enabled() {
    return state().enabled;
}
void AdsProvider::initialize(std::string appId) {
    state().initialized = true;
    state().appId = std::move(appId);
}
bool AdsProvider::initialized() {
    return state().initialized;
}
const std::string& AdsProvider::appId() {
    return state().appId;
}
void AdsProvider::setBannerCreatives(std::vector<AdCreative> creatives) {
    state().banners = std::move(creatives);
}
void AdsProvider::setInterstitialCreatives(std::vector<AdCreative> creatives) {
    state().interstitials = std::move(creatives);
}
const std::vector<AdCreative>& AdsProvider::bannerCreatives() {
    return state().banners;
}
const std::vector<AdCreative>& AdsProvider::interstitialCreatives() {
    return state().interstitials;
}
void AdsProvider::setLoadSeconds(float seconds) {
    // A negative time counts as 0, so an ad's ready time never lies before the start of its fetch.
    state().loadSeconds = seconds < 0 ? 0 : seconds;
}
float AdsProvider::loadSeconds() {
    return state().loadSeconds;
}
void AdsProvider::reset() {
    // A fresh State brings back the defaults, including enabled ads and empty creative lists.
    state() = State{};
}

} // namespace hx
