#pragma once
#include <string>

#include "platform/ads/AdsLayer.h"

namespace hx {

// An ad request: nothing to say about the player (house ads need no targeting).
struct AdRequest {};

enum class AdSize { Banner }; // the standard strip across the top
enum class AdPosition { Top, Bottom };

// A banner ad: shows itself as soon as it has loaded.
class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    bool IsShown() const;
    void Hide();
    void Show();
    const std::string& unitId() const { return unitId_; }

private:
    std::string unitId_;
    AdsLayer::AdPtr ad_;
    bool hidden_ = false;
};

// A full-screen interstitial ad: loaded once, shown once.
class InterstitialAd {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const; // finished loading and not shown yet
    void Show();
    bool IsShowing() const;
    bool WasShown() const;
    const std::string& unitId() const { return unitId_; }
    const AdsLayer::AdPtr& ad() const { return ad_; }

private:
    std::string unitId_;
    AdsLayer::AdPtr ad_;
};

} // namespace hx
