#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/ObjectRef.h"

namespace hx {

class Engine;
class GameObject;
struct AdCreative;

// The engine's side of the house ads: fetches each requested ad on a worker thread (the art file read
// and checked, as a network ad would be downloaded), and shows banners and interstitials on an
// interface canvas of its own above every scene, kept across scene loads.
//
// A load is done at the first frame after both the fetch has finished and the provider's load time has
// passed in game time, and is only looked at, never waited for, so a frame is never held up. Headless
// runs take the fetch's answer at that very frame (it has long finished), so a script or a replay sees
// the ad ready at the same frame every time.
class AdsLayer : public EngineSystem {
public:
    enum class Kind { Banner, Interstitial };
    enum class Status { Waiting, Loading, Loaded, Failed, Showing, Closed, Destroyed };

    struct Ad {
        Kind kind = Kind::Banner;
        std::string unitId;
        Status status = Status::Waiting;
        int creative = -1;
        double readyAt = 0;
        bool hidden = false; // a banner the game asked to keep out of sight
        std::uint64_t serial = 0;
        std::future<bool> fetch;
    };
    using AdPtr = std::shared_ptr<Ad>;

    // The layer of the engine (made on first use).
    static AdsLayer& of(Engine& engine);

    AdPtr load(Kind kind, std::string unitId);
    // An interstitial that has loaded covers the screen until its close button is pressed. With
    // `fits`, the ad shows the first house ad from its own on (in rotation) that fits the moment;
    // when none fits nothing is shown and the ad stays loaded.
    using Fits = std::function<bool(const AdCreative&)>;
    bool show(const AdPtr& ad, const Fits& fits = {});
    void setBannerHidden(const AdPtr& ad, bool hidden);
    void destroy(const AdPtr& ad);
    // The close button of the interstitial on screen.
    void closeInterstitial();
    // The ad's own button: closes it, then its action is carried out.
    void pressInterstitialAction();
    // The house ad on screen (none while no interstitial shows).
    const AdCreative* shownCreative() const;
    // Game time of the last interstitial shown in this run (negative: none yet).
    double lastInterstitialAt() const { return lastShownAt_; }

    bool bannerShown() const;
    bool interstitialShowing() const;
    std::uint64_t requests() const { return serial_; }
    std::uint64_t interstitialsShown() const { return shownCount_; }

    void lateFrame(float dt) override;

private:
    void startFetch(Ad& ad);
    GameObject& canvas();
    void showBanner(const Ad& ad);
    void hideBanner();
    static std::string artOf(const Ad& ad);

    Engine* engine_ = nullptr;
    std::vector<std::weak_ptr<Ad>> ads_;
    AdPtr banner_;   // the banner on screen
    AdPtr onScreen_; // the interstitial on screen
    ObjectRef canvas_, bannerObject_, overlay_;
    std::uint64_t serial_ = 0, shownCount_ = 0;
    double lastShownAt_ = -1;
    int shownCreative_ = -1;
    int nextCreative_[2] = {0, 0};
};

} // namespace hx
