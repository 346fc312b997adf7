#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hx {

// One house ad: its art (data/art/<art>.svg) and the words printed on it.
struct AdCreative {
    AdCreative() = default;
    AdCreative(std::string art_, std::string headline_, std::string line_ = {}, std::string action_ = {},
               std::string button_ = {})
        : art(std::move(art_)), headline(std::move(headline_)), line(std::move(line_)), action(std::move(action_)),
          button(std::move(button_)) {}

    std::string art;
    std::string headline;
    std::string line; // a second, smaller line; may be empty
    // What the ad's button does, a name the game's action handler knows (empty: it only closes the ad).
    std::string action;
    std::string button; // the words on that button
};

// How the ads' own frame looks, as the game wants it: the words on the banner's mark and the art of
// the interstitial's two buttons. Taken when the ads first show.
struct AdLook {
    std::string badge;     // the mark in the banner's corner
    std::string actionArt; // the interstitial's button that follows the ad
    std::string closeArt;  // its close button
};

// The local advertising provider: house ads made from the game's art, loaded off the main thread
// like a network ad and shown by the AdsLayer of the running engine. The account and unit identifiers
// are settings that a real network would check; here they only name the ads in the event log.
class AdsProvider {
public:
    // Whether this build has the house ads at all (the HEXPOP_ADS build option).
    static constexpr bool kBuilt = HEXPOP_ADS;
    // Off (--no-ads, or a build without ads): requests never load and nothing is shown.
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
    static void setLook(AdLook look);
    static const AdLook& look();

    // How long a load takes at least, in game seconds (a network round trip).
    static void setLoadSeconds(float seconds);
    static float loadSeconds();

    // How often a player may see an interstitial. Like a network's frequency cap: none is ready
    // before the game reports `winsBeforeInterstitials` wins, then at most one every
    // `interstitialIntervalSeconds` of play (counted from the last one shown, or from the start of
    // the run). A request made while the cap holds stays loading until the cap lets it fill.
    static constexpr int kDefaultWinsBeforeInterstitials = 1;
    static constexpr float kDefaultInterstitialIntervalSeconds = 180;
    static void setWinsBeforeInterstitials(int wins);
    static int winsBeforeInterstitials();
    static void setInterstitialIntervalSeconds(float seconds);
    static float interstitialIntervalSeconds();
    // The game tells the provider how many wins the player has (what counts as one is the game's).
    static void setLevelsWon(int wins);
    static int levelsWon();
    // Whether the cap lets an interstitial fill at `now` (game seconds) when the last one was shown
    // at `lastShown` (negative: none yet in this run).
    static bool interstitialAllowed(double now, double lastShown);

    // Carries out an ad's action when its button is pressed (the ad has closed by then).
    using ActionHandler = std::function<void(const std::string& action)>;
    static void setActionHandler(ActionHandler handler);
    static const ActionHandler& actionHandler();

    // Back to a fresh process (tests).
    static void reset();
};

} // namespace hx
