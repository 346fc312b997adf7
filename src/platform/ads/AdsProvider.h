#pragma once
#include <string>
#include <vector>

namespace hx {

// One house ad: its art (data/art/<art>.svg) and the words printed on it.
struct AdCreative {
    std::string art;
    std::string headline;
    std::string line; // a second, smaller line; may be empty
};

// The local advertising provider: house ads made from the game's own art, loaded off the main thread
// like a network ad and shown by the AdsLayer of the running engine. The account and unit identifiers
// are settings that a real network would check; here they only name the ads in the event log.
class AdsProvider {
public:
    // Off (--no-ads): requests never load and nothing is shown.
    static void setEnabled(bool enabled);
    static bool enabled();

    // The app's advertising account. Requests made before initialize() wait for it.
    static void initialize(std::string appId);
    static bool initialized();
    static const std::string& appId();

    // The house ads to rotate through, per kind. Without any the provider has nothing to fill with.
    static void setBannerCreatives(std::vector<AdCreative> creatives);
    static void setInterstitialCreatives(std::vector<AdCreative> creatives);
    static const std::vector<AdCreative>& bannerCreatives();
    static const std::vector<AdCreative>& interstitialCreatives();

    // How long a load takes at least, in game seconds (a network round trip).
    static void setLoadSeconds(float seconds);
    static float loadSeconds();

    // Back to a fresh process (tests).
    static void reset();
};

} // namespace hx
