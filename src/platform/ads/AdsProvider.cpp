/*
 * Keeps the settings of the house ads in one process-wide record and decides from them whether an
 * interstitial may fill yet. Setters overwrite that record and getters read it back, with negative
 * numbers raised to zero on the way in. The frequency check takes the clock and the last showing
 * from its caller, so neither is stored here.
 */
#include "platform/ads/AdsProvider.h"

namespace hx {

namespace {
struct State {
    bool enabled = true;
    bool initialized = false;
    std::string appId;
    std::vector<AdCreative> banners, interstitials;
    AdLook look;
    float loadSeconds = 0.8f;
    int winsBefore = AdsProvider::kDefaultWinsBeforeInterstitials;
    float interval = AdsProvider::kDefaultInterstitialIntervalSeconds;
    int levelsWon = 0;
    AdsProvider::ActionHandler action;
};
// Built on the first call, so a setter may run even during static initialisation.
State& state() {
    static State s;
    return s;
}
} // namespace

void AdsProvider::setEnabled(bool enabled) {
    state().enabled = enabled;
}
bool AdsProvider::enabled() {
    // The build option wins: setEnabled(true) cannot turn ads on in a build without them.
    return kBuilt && state().enabled;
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
void AdsProvider::setLook(AdLook look) {
    state().look = std::move(look);
}
const AdLook& AdsProvider::look() {
    return state().look;
}
void AdsProvider::setLoadSeconds(float seconds) {
    state().loadSeconds = seconds < 0 ? 0 : seconds;
}
float AdsProvider::loadSeconds() {
    return state().loadSeconds;
}
void AdsProvider::setWinsBeforeInterstitials(int wins) {
    state().winsBefore = wins < 0 ? 0 : wins;
}
int AdsProvider::winsBeforeInterstitials() {
    return state().winsBefore;
}
void AdsProvider::setInterstitialIntervalSeconds(float seconds) {
    state().interval = seconds < 0 ? 0 : seconds;
}
float AdsProvider::interstitialIntervalSeconds() {
    return state().interval;
}
void AdsProvider::setLevelsWon(int wins) {
    state().levelsWon = wins < 0 ? 0 : wins;
}
int AdsProvider::levelsWon() {
    return state().levelsWon;
}
bool AdsProvider::interstitialAllowed(double now, double lastShown) {
    const State& s = state();
    // Until enough wins are reported, no length of wait helps; a threshold of 0 lets everyone
    // past.
    if (s.levelsWon < s.winsBefore) return false;
    // With none shown yet, the wait counts from game time 0. At an interval of 180, a last showing
    // at 100 refuses 250 (150 passed) and allows 280.
    const double since = lastShown < 0 ? now : now - lastShown;
    return since >= double(s.interval);
}

void AdsProvider::setActionHandler(ActionHandler handler) {
    state().action = std::move(handler);
}
const AdsProvider::ActionHandler& AdsProvider::actionHandler() {
    return state().action;
}

void AdsProvider::reset() {
    // Assigning in place keeps the record's address, so a reference from look() or appId() stays
    // valid but now reads the default.
    state() = State{};
}

} // namespace hx
